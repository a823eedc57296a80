// A top-level window built from its definition: the frame as data, the components made by the subclass, the
// creation handler, density scaling, the close and modal rules, and the keyboard's default button.
#pragma once

#include "app/gdi.h"
#include "app/window.h"

#include <windows.h>

#include <functional>

class TControl;

// Modal results that the program uses.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrClose = 11;

// Layouts are designed at this density; a window on a denser screen is scaled up from it.
inline constexpr int kDesignDpi = 96;

struct FormFrame {
  const wchar_t* className;
  const char* caption;
  int clientWidth;
  int clientHeight;
  DWORD style;     // border and title-bar buttons
  bool centred;    // centred on the screen when first shown; otherwise at position
  POINT position;
};

enum class TCursor { Default, HourGlass };

class TForm : public Window {
public:
  explicit TForm(const FormFrame& frame) : frame_(frame) {}

  // Builds the window hidden: frame, components, then the creation handler, whose failure is shown in the error
  // box while the building goes on, then density scaling.
  void Create();

  void Show();
  void Hide();
  // What the title bar's close button does: ends a modal showing with mrCancel, ends the program when this is
  // the main window, hides any other window.
  void Close();
  // Shows the window with every other window of the program disabled, until something sets a modal result.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }

  // The cursor over the window and all its controls; it changes at once, also while a handler keeps the
  // thread busy.
  void SetCursor(TCursor cursor);

  // The platform's default font, which every control of the window shows.
  HFONT Font() const { return font_.Get(); }

  // The creation handler; runs once, after the components exist and before the first showing.
  std::function<void(TForm& sender)> OnCreate;

protected:
  virtual void CreateComponents() {}
  // The button that Enter clicks when the focus is not on a push button.
  void SetDefaultButton(const TControl* button) { defaultButton_ = button; }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void OnCommand(HWND control, WORD code);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  bool OnActivate(bool active);
  bool OnSetCursor();
  void ScaleLayout(int fromDpi, int toDpi);
  void FocusFirstControl();
  LRESULT DefaultButtonId() const;

  FormFrame frame_;
  ::Font font_;
  const TControl* defaultButton_ = nullptr;
  HWND savedFocus_ = nullptr;
  bool shownBefore_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  int dpi_ = kDesignDpi;
  TCursor cursor_ = TCursor::Default;
};
