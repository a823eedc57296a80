#include "gui/bit_btn.h"

#include "base/rcdata.h"
#include "base/utf16.h"
#include "gui/wic_image.h"
#include "resources/resource_ids.h"

#include <string>

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphSpacing = 4;  // between the glyph and the caption

struct KindLook {
  const char* caption;
  int glyphId;
  int modalResult;
};

constexpr KindLook kKinds[] = {
    {"&OK", IDR_GLYPH_OK, mrOk},           // BitBtnKind::Ok
    {"&Close", IDR_GLYPH_CLOSE, mrClose},  // BitBtnKind::Close
};

const KindLook& LookOf(BitBtnKind kind) { return kKinds[static_cast<int>(kind)]; }

}  // namespace

void TBitBtn::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  kind_ = settings.kind;
  glyph_ = PictureBitmap(DecodePicture(FindRcData(LookOf(kind_).glyphId)));
  // BS_NOTIFY: focus changes move the default frame between buttons, so both need repainting.
  CreateChild(form, placement, LookOf(kind_).caption, L"BUTTON", BS_OWNERDRAW | BS_NOTIFY);
}

void TBitBtn::Click() {
  if (kind_ == BitBtnKind::Close && !Form().Modal()) {
    Form().Close();
    return;
  }
  Form().SetModalResult(LookOf(kind_).modalResult);
  if (OnClick) OnClick(*this);
}

void TBitBtn::Notify(WORD code) {
  switch (code) {
    case BN_CLICKED:
    case BN_DOUBLECLICKED:  // an owner-drawn button reports the second click of a pair this way
      Click();
      break;
    case BN_SETFOCUS:
    case BN_KILLFOCUS:
      for (HWND sibling = GetWindow(Form().Handle(), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (dynamic_cast<TBitBtn*>(Window::FromHandle(sibling))) InvalidateRect(sibling, nullptr, FALSE);
      break;
  }
}

// The frame of a push button (with the black default frame around it while Enter would click it), the glyph
// and the caption centred together, moved by a pixel while pushed, and the focus rectangle.
void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  const HDC dc = item.hDC;
  RECT bounds = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool isDefault = LOWORD(SendMessageW(Form().Handle(), DM_GETDEFID, 0, 0)) == static_cast<WORD>(Id());

  FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
  if (isDefault) {
    FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&bounds, -1, -1);
  }
  if (pushed) {
    FrameRect(dc, &bounds, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    RECT frame = bounds;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
  }

  const std::wstring caption = Utf8ToUtf16(Text());
  Selection font(dc, Form().Font());
  RECT textSize{0, 0, 0, 0};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textSize, DT_CALCRECT | DT_SINGLELINE);
  const int contentWidth = kGlyphSize + kGlyphSpacing + textSize.right;
  const int shift = pushed ? 1 : 0;
  const int left = (bounds.left + bounds.right - contentWidth) / 2 + shift;
  const int middle = (bounds.top + bounds.bottom) / 2 + shift;

  const MemoryDc glyphDc = CompatibleMemoryDc(dc);
  Selection glyph(glyphDc.get(), glyph_.get());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, left, middle - kGlyphSize / 2, kGlyphSize, kGlyphSize, glyphDc.get(), 0, 0, kGlyphSize, kGlyphSize,
                blend);

  RECT text{left + kGlyphSize + kGlyphSpacing, bounds.top + shift, bounds.right, bounds.bottom + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const UINT hidePrefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | hidePrefix);

  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = bounds;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}
