// The base of the components that a form holds: created from one row of the form's component table, told of
// their own notifications by the form. A control sees its form only as a ParentForm, so that this layer does not
// depend on the form's.
#pragma once

#include "gui/window.h"

#include <windows.h>

#include <functional>

class TControl;

using TNotifyEvent = std::function<void(TControl& sender)>;

// Modal results that the program uses.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrClose = 11;

// The window that holds controls, as they see it: their parent window, the font they show, and the close and
// modal rules that a stock button acts on.
class ParentForm : public Window {
public:
  virtual HFONT Font() const = 0;
  virtual void Close() = 0;
  virtual bool Modal() const = 0;
  virtual void SetModalResult(int result) = 0;
};

// A component's place within its form's client area at the design density: left, top, width x height.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

// What a component table row says of every component, whatever its kind.
struct ControlPlacement {
  int id;
  Bounds bounds;
  bool visible;
  bool tabStop;
};

class TControl : public Window {
public:
  // The form passes on what a system control reports to it: a command notification, an owner-drawn paint.
  virtual void Notify(WORD /*code*/) {}
  virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // Enter clicks a focused push button rather than the form's default button.
  virtual bool IsPushButton() const { return false; }
  // A control sized by its content fits itself again, after creation and after the layout was scaled.
  virtual void AdjustSize() {}

  ParentForm& Form() const { return *form_; }
  int Id() const { return GetDlgCtrlID(Handle()); }

protected:
  TControl() = default;
  // The native child window with the row's shared settings and the form's font. Each kind has a Create of its
  // own, taking the placement and its kind's settings, that ends here.
  void CreateChild(ParentForm& form, const ControlPlacement& placement, const char* text, const wchar_t* className,
                   DWORD style, DWORD exStyle = 0);

private:
  ParentForm* form_ = nullptr;
};
