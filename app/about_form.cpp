#include "app/about_form.h"

#include "app/control_ids.h"
#include "base/rcdata.h"
#include "resources/resource_ids.h"

#include <string_view>
#include <tuple>

TDUvavarorForm* DUvavarorForm = nullptr;

namespace {

// Sizeable, at its designed place rather than centred.
constexpr FormFrame kFrame{L"TDUvavarorForm", "About Addons", 1096, 536, WS_OVERLAPPEDWINDOW, false, {256, 145}};

using namespace about_ids;

// The components: member, id, left, top, width x height, visible, tab stop, the kind's settings. The view comes
// first in tab order, the button second. Both keep their place and size when the window is resized.
const std::tuple kComponents{
    ComponentRow{&TDUvavarorForm::BitBtn1, kBitBtn1, {480, 488, 75, 30}, true, true, {BitBtnKind::Close}},
};
// The view's rich edit, and the library behind it, wait for the first showing: without the library only the
// about window is lost, not the program.
const std::tuple kFirstShowingComponents{
    ComponentRow{&TDUvavarorForm::RichMemo1, kRichMemo1, {8, 8, 1072, 466}, true, true, {}},
};

}  // namespace

TDUvavarorForm::TDUvavarorForm() : TForm(kFrame) {}

void TDUvavarorForm::CreateComponents() { CreateFromTable(*this, kComponents); }

void TDUvavarorForm::CreateComponentsOnFirstShowing() {
  CreateFromTable(*this, kFirstShowingComponents);
  // Made after the button, the view is put before it, where the tab order has it.
  SetWindowPos(RichMemo1.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT TDUvavarorForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The document goes into the view when the window is first shown, right after the view was made.
  if (message == WM_SHOWWINDOW && wParam && !documentLoaded_) {
    const ByteView document = FindRcData(IDR_ABOUT_DOCUMENT);
    RichMemo1.LoadRtf(std::string_view(reinterpret_cast<const char*>(document.data), document.size));
    documentLoaded_ = true;
  }
  return TForm::HandleMessage(message, wParam, lParam);
}
