#include "gui/bc_button.h"

#include "base/utf16.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"TBCButton";

struct DibSection {
  BitmapHandle bitmap;
  std::uint32_t* pixels;  // 0x00RRGGBB, rows top-down
};

DibSection CreateDib(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top one, the order BCButtonFace and BlurCoverage use.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  return {std::move(bitmap), static_cast<std::uint32_t*>(bits)};
}

// A copy of the base font that differs only in its smoothing; the caller owns it apart from the
// base.
FontHandle CaptionFont(HFONT base) {
  LOGFONTW font{};
  GetObjectW(base, sizeof font, &font);
  font.lfQuality = CLEARTYPE_QUALITY;
  return FontHandle(CreateFontIndirectW(&font));
}

}  // namespace

void TBCButton::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, placement, settings.caption, kClassName, 0);
  font_ = CaptionFont(form.Font());
}

std::wstring TBCButton::AccessibleName() const { return Utf8ToUtf16(Text()); }

BCButtonState TBCButton::State() const {
  // Held down but dragged off the button, it falls through to Normal; dragged back, it shows
  // Pressed again.
  if (Pressed() && MouseOver()) return BCButtonState::Pressed;
  return MouseOver() ? BCButtonState::MouseOver : BCButtonState::Normal;
}

// The whole button goes to a back buffer first: face, shadow, caption, then one copy to the screen.
void TBCButton::Paint(HDC target) const {
  RECT client;
  GetClientRect(Handle(), &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;

  DibSection buffer = CreateDib(width, height);
  if (!buffer.bitmap) return;
  const std::vector<std::uint32_t> face = BCButtonFace(width, height, State());
  // At 32 bits a pixel the rows have no padding, so the face copies over as one block.
  std::copy(face.begin(), face.end(), buffer.pixels);

  const MemoryDc dc = CompatibleMemoryDc(target);
  // Declared after the buffer and the context, so it is destroyed before both.
  Selection bitmap(dc.get(), buffer.bitmap.get());
  DrawCaption(dc.get(), width, height, buffer.pixels);
  BitBlt(target, 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
}

// The shadow is the caption's own coverage, moved by the offset, blurred and laid over the face in black; the
// white caption is drawn on top.
void TBCButton::DrawCaption(HDC dc, int width, int height, std::uint32_t* pixels) const {
  const std::wstring caption = Utf8ToUtf16(Text());
  Selection font(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

  DibSection mask = CreateDib(width, height);
  // Without a mask the caption is still drawn, just with no shadow.
  if (mask.bitmap) {
    {
      const MemoryDc maskDc = CompatibleMemoryDc(dc);
      Selection maskBitmap(maskDc.get(), mask.bitmap.get());
      Selection maskFont(maskDc.get(), font_.get());
      SetBkMode(maskDc.get(), TRANSPARENT);
      SetTextColor(maskDc.get(), RGB(255, 255, 255));
      // Both corners move by the offset, so the rectangle keeps its size and the centred text
      // shifts by exactly one pixel.
      RECT shifted{kBCButtonShadowOffset, kBCButtonShadowOffset, width + kBCButtonShadowOffset,
                   height + kBCButtonShadowOffset};
      DrawTextW(maskDc.get(), caption.c_str(), static_cast<int>(caption.size()), &shifted, kFormat);
      // GDI may still hold the text in its batch; the mask's pixels are read directly below.
      GdiFlush();
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::uint8_t> coverage(count);
    // White text on the mask's black ground makes a channel's value its coverage; green stands for
    // all three.
    for (size_t i = 0; i < count; ++i) coverage[i] = static_cast<std::uint8_t>((mask.pixels[i] >> 8) & 0xFF);
    const std::vector<std::uint8_t> shadow = BlurCoverage(coverage, width, height, kBCButtonShadowRadius);
    GdiFlush();
    for (size_t i = 0; i < count; ++i) {
      // The share of the face that stays: shadow 51 keeps 204 of 255, so a channel of 104 becomes
      // 83.
      const std::uint32_t keep = 255u - shadow[i];
      const std::uint32_t pixel = pixels[i];
      pixels[i] = ((((pixel >> 16) & 0xFF) * keep / 255) << 16) | ((((pixel >> 8) & 0xFF) * keep / 255) << 8) |
                  ((pixel & 0xFF) * keep / 255);
    }
  }

  SetTextColor(dc, RGB(255, 255, 255));
  RECT bounds{0, 0, width, height};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &bounds, kFormat);
}
