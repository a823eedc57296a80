/*
 * Draws a push button with a centred glyph and turns mouse messages into clicks. Create must come
 * first, as it loads the strip and the transparent colour that Paint uses. The mouse handlers
 * change pressed_ and mouseOver_ and invalidate the window; the WM_PAINT that follows draws the
 * face from both flags.
 */
#include "app/speed_button.h"

#include "base/errors.h"

#include <windowsx.h>

namespace {

constexpr wchar_t kClassName[] = L"TSpeedButton";
constexpr int kGlyphSize = 16;

}  // namespace

void TSpeedButton::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  glyphs_ = Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(settings.glyphStripId),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!glyphs_) throw EResNotFound(settings.glyphStripId);
  {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    Selection strip(dc.Get(), glyphs_.Get());
    // Rows count from the top, so y = 15 is the bottom row of a strip 16 pixels high.
    transparent_ = GetPixel(dc.Get(), 0, kGlyphSize - 1);
  }
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, placement, "", kClassName, 0);
}

void TSpeedButton::Paint(HDC target) const {
  RECT client;
  GetClientRect(Handle(), &client);
  // Everything is drawn into a memory bitmap and copied to the target in one step, so no
  // half-drawn face shows.
  MemoryDc dc(CreateCompatibleDC(target));
  Bitmap buffer(CreateCompatibleBitmap(target, client.right, client.bottom));
  Selection bufferSelection(dc.Get(), buffer.Get());

  const bool down = pressed_ && mouseOver_;
  RECT face = client;
  DrawFrameControl(dc.Get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));

  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const int shift = down ? 1 : 0;
  MemoryDc glyphDc(CreateCompatibleDC(target));
  Selection strip(glyphDc.Get(), glyphs_.Get());
  // In a client area 24 pixels wide the glyph starts at x = (24 - 16) / 2 = 4, or 5 while pushed.
  // The disabled picture begins at x = 16 in the strip.
  GdiTransparentBlt(dc.Get(), (client.right - kGlyphSize) / 2 + shift, (client.bottom - kGlyphSize) / 2 + shift,
                    kGlyphSize, kGlyphSize, glyphDc.Get(), enabled ? 0 : kGlyphSize, 0, kGlyphSize, kGlyphSize,
                    transparent_);
  BitBlt(target, 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
}

void TSpeedButton::OnLeftButtonDown() {
  // With the capture, moves and the release arrive here even when the mouse has left the button.
  SetCapture(Handle());
  pressed_ = mouseOver_ = true;
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Only a pressed button cares where the mouse is: it looks pushed while the mouse stays on it.
void TSpeedButton::OnMouseMove(POINT point) {
  if (!pressed_) return;
  RECT client;
  GetClientRect(Handle(), &client);
  const bool over = PtInRect(&client, point) != FALSE;
  if (over == mouseOver_) return;
  mouseOver_ = over;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TSpeedButton::OnLeftButtonUp() {
  // Must be read before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears
  // pressed_.
  const bool click = pressed_ && mouseOver_;
  ReleaseCapture();  // WM_CAPTURECHANGED clears the pressed state
  if (click && OnClick) OnClick(*this);
}

// Also runs when another window takes the capture: the press then ends without a click. mouseOver_
// may stay true, since it counts only together with pressed_.
void TSpeedButton::OnCaptureChanged() {
  pressed_ = false;
  InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT TSpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the face covers every pixel
    case WM_LBUTTONDOWN:
      OnLeftButtonDown();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged();
      return 0;
  }
  return TControl::HandleMessage(message, wParam, lParam);
}
