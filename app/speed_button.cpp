#include "app/speed_button.h"

#include "zip/errors.h"

#include <windowsx.h>

#include <string>

namespace {

constexpr wchar_t kClassName[] = L"TSpeedButton";
constexpr int kGlyphSize = 16;

}  // namespace

void TSpeedButton::Create(TForm& form, int id, const ControlSettings& settings) {
  glyphs_ = Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(glyphStripId_),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!glyphs_) throw Exception("Resource \"" + std::to_string(glyphStripId_) + "\" not found");
  {
    MemoryDc dc(nullptr);
    Selection strip(dc.Get(), glyphs_.Get());
    transparent_ = GetPixel(dc.Get(), 0, kGlyphSize - 1);
  }
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, id, settings, kClassName, 0);
}

void TSpeedButton::Paint(HDC target) const {
  RECT client;
  GetClientRect(Handle(), &client);
  MemoryDc dc(target);
  Bitmap buffer(CreateCompatibleBitmap(target, client.right, client.bottom));
  Selection bufferSelection(dc.Get(), buffer.Get());

  const bool down = pressed_ && mouseOver_;
  RECT face = client;
  DrawFrameControl(dc.Get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));

  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const int shift = down ? 1 : 0;
  MemoryDc glyphDc(target);
  Selection strip(glyphDc.Get(), glyphs_.Get());
  TransparentBlt(dc.Get(), (client.right - kGlyphSize) / 2 + shift, (client.bottom - kGlyphSize) / 2 + shift,
                 kGlyphSize, kGlyphSize, glyphDc.Get(), enabled ? 0 : kGlyphSize, 0, kGlyphSize, kGlyphSize,
                 transparent_);
  BitBlt(target, 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
}

LRESULT TSpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetCapture(Handle());
      pressed_ = mouseOver_ = true;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (pressed_) {
        RECT client;
        GetClientRect(Handle(), &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const bool over = PtInRect(&client, point) != FALSE;
        if (over != mouseOver_) {
          mouseOver_ = over;
          InvalidateRect(Handle(), nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      const bool click = pressed_ && mouseOver_;
      ReleaseCapture();
      if (click && OnClick) OnClick(*this);
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
  }
  return TControl::HandleMessage(message, wParam, lParam);
}
