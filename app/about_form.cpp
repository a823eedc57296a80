#include "app/about_form.h"

#include "app/wic_image.h"
#include "resources/resource_ids.h"

#include <string_view>

TDUvavarorForm* DUvavarorForm = nullptr;

namespace {

// Sizeable, at its designed place rather than centred.
constexpr FormFrame kFrame{L"TDUvavarorForm", "About Addons", 1096, 536, WS_OVERLAPPEDWINDOW, false, {256, 145}};

// The components in creation order, which is also the tab order. Both keep their place and size when the window
// is resized.
struct ComponentRow {
  const char* name;
  TControl& (*member)(TDUvavarorForm& form);
  ControlSettings settings;  // bounds as left, top, right, bottom
};

const ComponentRow kComponents[] = {
    {"RichMemo1", [](TDUvavarorForm& f) -> TControl& { return f.RichMemo1; }, {{8, 8, 1080, 474}, true, true, ""}},
    {"BitBtn1", [](TDUvavarorForm& f) -> TControl& { return f.BitBtn1; }, {{480, 488, 555, 518}, true, true, ""}},
};

// Above the dialog manager's IDOK and IDCANCEL, so that Escape finds no button.
constexpr int kFirstControlId = 100;

}  // namespace

TDUvavarorForm::TDUvavarorForm() : TForm(kFrame) {}

void TDUvavarorForm::CreateComponents() {
  int id = kFirstControlId;
  for (const ComponentRow& row : kComponents) row.member(*this).Create(*this, id++, row.settings);
}

LRESULT TDUvavarorForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The document goes into the view when the window is first shown, not at start-up.
  if (message == WM_SHOWWINDOW && wParam && !documentLoaded_) {
    const ByteView document = RcDataResource(IDR_ABOUT_DOCUMENT);
    RichMemo1.LoadRtf(std::string_view(reinterpret_cast<const char*>(document.data), document.size));
    documentLoaded_ = true;
  }
  return TForm::HandleMessage(message, wParam, lParam);
}
