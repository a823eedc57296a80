#include "gui/speed_button.h"

#include "base/errors.h"

namespace {

constexpr wchar_t kClassName[] = L"TSpeedButton";
constexpr int kGlyphSize = 16;

}  // namespace

void TSpeedButton::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  glyphs_ = Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(settings.glyphStripId),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!glyphs_) throw EResNotFound(settings.glyphStripId);
  {
    const MemoryDc dc = CompatibleMemoryDc(nullptr);
    Selection strip(dc.Get(), glyphs_.Get());
    transparent_ = GetPixel(dc.Get(), 0, kGlyphSize - 1);
  }
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, placement, "", kClassName, 0);
}

void TSpeedButton::Paint(HDC target) const {
  RECT client;
  GetClientRect(Handle(), &client);
  const MemoryDc dc = CompatibleMemoryDc(target);
  Bitmap buffer(CreateCompatibleBitmap(target, client.right, client.bottom));
  Selection bufferSelection(dc.Get(), buffer.Get());

  const bool down = Pressed() && MouseOver();
  RECT face = client;
  DrawFrameControl(dc.Get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));

  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const int shift = down ? 1 : 0;
  const MemoryDc glyphDc = CompatibleMemoryDc(target);
  Selection strip(glyphDc.Get(), glyphs_.Get());
  GdiTransparentBlt(dc.Get(), (client.right - kGlyphSize) / 2 + shift, (client.bottom - kGlyphSize) / 2 + shift,
                    kGlyphSize, kGlyphSize, glyphDc.Get(), enabled ? 0 : kGlyphSize, 0, kGlyphSize, kGlyphSize,
                    transparent_);
  BitBlt(target, 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
}
