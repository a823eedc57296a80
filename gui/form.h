// A top-level window built from its definition: the frame as data, the components made by the subclass from
// its component table, the creation handler, density scaling, the close and modal rules, and the keyboard's
// default button. A form sees the application only as its FormHost, so that this layer does not depend on it.
#pragma once

#include "gui/control.h"
#include "gui/gdi.h"
#include "gui/window.h"

#include <windows.h>

#include <functional>
#include <tuple>

// Layouts are designed at this density; a window on a denser screen is scaled up from it.
inline constexpr int kDesignDpi = 96;

struct FormFrame {
  const wchar_t* className;
  const char* caption;
  int clientWidth;
  int clientHeight;
  DWORD style;  // border and title-bar buttons
  // Centred on the screen when first shown; otherwise at position, or as near it as keeps the whole window inside
  // its monitor's work area.
  bool centred;
  POINT position;
};

enum class Cursor { Default, HourGlass };

class TForm;

// What a window needs of the application that runs it: the program's icons, which window is the main one, the
// end of the program, and the message loop that a modal showing runs.
class FormHost {
public:
  virtual HICON Icon() const = 0;
  virtual HICON SmallIcon() const = 0;
  virtual TForm* MainForm() const = 0;
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  // Waits for the next message and serves it.
  virtual void ServeNextMessage() = 0;

protected:
  ~FormHost() = default;
};

class TForm : public ParentForm {
public:
  explicit TForm(const FormFrame& frame) : frame_(frame) {}

  // Builds the window hidden: frame, components, then the creation handler, whose failure goes to the error
  // boundary while the building goes on, then density scaling.
  void Create(FormHost& host);

  void Show();
  void Hide();
  // What the title bar's close button does: ends a modal showing with mrCancel, ends the program when this is
  // the main window, hides any other window.
  void Close() override;
  // Shows the window with every other window of the program disabled, until something sets a modal result.
  int ShowModal();
  bool Modal() const override { return modal_; }
  void SetModalResult(int result) override { modalResult_ = result; }

  // The cursor over the window and all its controls; it changes at once, also while a handler keeps the
  // thread busy.
  void UseCursor(Cursor cursor);

  // The platform's default font, which every control of the window shows.
  HFONT Font() const override { return font_.get(); }

  // The creation handler; runs once, after the components exist and before the first showing.
  std::function<void(TForm& sender)> OnCreate;

protected:
  virtual void CreateComponents() {}
  // Components whose system controls wait for the window's first showing, such as a control whose library only
  // that showing needs. A failure leaves Show and ShowModal before anything is shown or disabled, and the next
  // showing tries again. What it makes is scaled to the window's density like the rest.
  virtual void CreateComponentsOnFirstShowing() {}
  // The button that Enter clicks when the focus is not on a push button.
  void SetDefaultButton(const TControl* button) { defaultButton_ = button; }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void OnCommand(HWND control, WORD code);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  bool OnActivate(bool active);
  bool OnSetCursor();
  void CompleteComponents();
  void ScaleLayout(int fromDpi, int toDpi);
  void ScaleChild(HWND child, int fromDpi, int toDpi);
  void FocusFirstControl();
  LRESULT DefaultButtonId() const;

  FormFrame frame_;
  FontHandle font_;
  FormHost* host_ = nullptr;
  const TControl* defaultButton_ = nullptr;
  HWND savedFocus_ = nullptr;
  bool shownBefore_ = false;
  bool componentsComplete_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  int dpi_ = kDesignDpi;
  Cursor cursor_ = Cursor::Default;
};

// One row of a form's component table: the member it fills, then the component's placement, then the settings
// of the member's kind.
template <typename FormClass, typename Control>
struct ComponentRow {
  Control FormClass::*member;
  int id;
  Bounds bounds;
  bool visible;
  bool tabStop;
  typename Control::Settings settings;
};

template <typename FormClass, typename Control>
ComponentRow(Control FormClass::*, int, Bounds, bool, bool, typename Control::Settings)
    -> ComponentRow<FormClass, Control>;

// The one creation loop of every form: the components in table order, which is their creation, stacking and tab
// order.
template <typename FormClass, typename... Controls>
void CreateFromTable(FormClass& form, const std::tuple<ComponentRow<FormClass, Controls>...>& table) {
  std::apply(
      [&form](const auto&... row) {
        ((form.*row.member).Create(form, {row.id, row.bounds, row.visible, row.tabStop}, row.settings), ...);
      },
      table);
}
