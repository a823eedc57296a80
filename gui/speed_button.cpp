#include "gui/speed_button.h"

#include "base/errors.h"
#include "base/utf16.h"

namespace {

constexpr wchar_t kClassName[] = L"TSpeedButton";
constexpr int kGlyphSize = 16;

}  // namespace

void TSpeedButton::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  glyphs_ = BitmapHandle(static_cast<HBITMAP>(LoadImageW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(settings.glyphStripId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!glyphs_) throw EResNotFound(settings.glyphStripId);
  {
    const MemoryDc dc = CompatibleMemoryDc(nullptr);
    Selection strip(dc.get(), glyphs_.get());
    transparent_ = GetPixel(dc.get(), 0, kGlyphSize - 1);
  }
  accessibleName_ = Utf8ToUtf16(settings.accessibleName);
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, placement, "", kClassName, 0);
}

void TSpeedButton::Paint(HDC target) const {
  RECT client;
  GetClientRect(Handle(), &client);
  const MemoryDc dc = CompatibleMemoryDc(target);
  BitmapHandle buffer(CreateCompatibleBitmap(target, client.right, client.bottom));
  Selection bufferSelection(dc.get(), buffer.get());

  // Dragging the pointer off a held button raises it again.
  const bool down = Pressed() && MouseOver();
  RECT face = client;
  DrawFrameControl(dc.get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));

  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const int shift = down ? 1 : 0;
  const MemoryDc glyphDc = CompatibleMemoryDc(target);
  Selection strip(glyphDc.get(), glyphs_.get());
  // In a 24-pixel-wide client the glyph starts at x = 4, or 5 when down.
  GdiTransparentBlt(dc.get(), (client.right - kGlyphSize) / 2 + shift, (client.bottom - kGlyphSize) / 2 + shift,
                    kGlyphSize, kGlyphSize, glyphDc.get(), enabled ? 0 : kGlyphSize, 0, kGlyphSize, kGlyphSize,
                    transparent_);
  BitBlt(target, 0, 0, client.right, client.bottom, dc.get(), 0, 0, SRCCOPY);
}
