/*
 * Decodes a resource picture once at the box's size, keeps the bitmap and copies it on each
 * WM_PAINT. Create stores the picture's id and makes the window before it calls Render, which
 * reads the size from the handle.
 */
#include "gui/image.h"

#include "base/rcdata.h"
#include "gui/wic_image.h"

namespace {

constexpr wchar_t kClassName[] = L"TImage";

}  // namespace

void TImage::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  pictureId_ = settings.pictureId;
  RegisterWindowClass(kClassName, 0, nullptr);
  CreateChild(form, placement, "", kClassName, 0);
  Render();
}

void TImage::Render() {
  RECT client;
  GetClientRect(Handle(), &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  rendered_ = PictureBitmap(
      DecodePicture(FindRcData(pictureId_), static_cast<UINT>(client.right), static_cast<UINT>(client.bottom)));
  renderedSize_ = {client.right, client.bottom};
}

LRESULT TImage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // A WM_SIZE during window creation finds no bitmap yet and is passed over; Create renders
      // afterwards.
      if (rendered_ && (LOWORD(lParam) != renderedSize_.cx || HIWORD(lParam) != renderedSize_.cy)) Render();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintScope paint(Handle());
      const MemoryDc source = CompatibleMemoryDc(paint.get());
      // Declared after the memory context, so the bitmap is deselected before that context is
      // deleted.
      Selection picture(source.get(), rendered_.get());
      BitBlt(paint.get(), 0, 0, renderedSize_.cx, renderedSize_.cy, source.get(), 0, 0, SRCCOPY);
      return 0;
    }
  }
  return TControl::HandleMessage(message, wParam, lParam);
}
