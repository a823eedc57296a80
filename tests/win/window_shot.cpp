// Starts a GUI program, waits for its main window, saves what the screen shows of it (frame and title bar
// included) as a 24-bit BMP file, closes the window and returns the program's exit code: the check that a build
// starts and shows its main window, and the source of the README's picture of it (tools/screenshot.sh).
//   window_shot EXE WINDOW-CLASS OUT.bmp
// Exit code: the program's own once its window has closed; 2 when the window did not appear, the picture could
// not be written or the program did not end.
#include "app_driver.h"
#include "base/handles.h"
#include "gui/gdi.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kFailed = 2;

// The screen's pixels inside the rectangle, as the rows of a bottom-up 24-bit bitmap.
std::vector<BYTE> ScreenPixels(const RECT& area, BITMAPINFOHEADER& header) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const WindowDc screen(nullptr);
  const MemoryDc memory = CompatibleMemoryDc(screen.get());
  const BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  {
    const Selection selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
  }
  header = BITMAPINFOHEADER{static_cast<DWORD>(sizeof header), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<BYTE> rows(static_cast<size_t>((width * 3 + 3) / 4 * 4) * height);
  if (!GetDIBits(memory.get(), bitmap.get(), 0, height, rows.data(), reinterpret_cast<BITMAPINFO*>(&header),
                 DIB_RGB_COLORS))
    rows.clear();
  return rows;
}

bool WriteBmp(const wchar_t* path, const BITMAPINFOHEADER& header, const std::vector<BYTE>& rows) {
  const FileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof header;
  const BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(offset + rows.size()), 0, 0, offset};
  DWORD written = 0;
  return WriteFile(file.get(), &fileHeader, sizeof fileHeader, &written, nullptr) &&
         WriteFile(file.get(), &header, sizeof header, &written, nullptr) &&
         WriteFile(file.get(), rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: window_shot EXE WINDOW-CLASS OUT.bmp\n", stderr);
    return kFailed;
  }
  AppProcess app(argv[1]);
  const HWND window = app.WaitForWindow(argv[2], 10000);
  if (!window) {
    std::fwprintf(stderr, L"window_shot: no window of class %ls appeared\n", argv[2]);
    return kFailed;
  }
  // Drawn, pictures included, and the cursor of the start gone.
  Sleep(1500);
  RECT area;
  GetWindowRect(window, &area);
  BITMAPINFOHEADER header;
  const std::vector<BYTE> rows = ScreenPixels(area, header);
  if (rows.empty() || !WriteBmp(argv[3], header, rows)) {
    std::fwprintf(stderr, L"window_shot: cannot write %ls\n", argv[3]);
    return kFailed;
  }
  std::wprintf(L"%ls: %ld x %ld\n", argv[3], area.right - area.left, area.bottom - area.top);
  PostMessageW(window, WM_CLOSE, 0, 0);
  const long exitCode = app.WaitForExit(10000);
  return exitCode < 0 ? kFailed : static_cast<int>(exitCode);
}
