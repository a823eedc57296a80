// The base of the components that a form holds: created from one row of the form's component table, told of
// their own notifications by the form.
#pragma once

#include "app/window.h"

#include <windows.h>

#include <functional>

class TForm;
class TControl;

using TNotifyEvent = std::function<void(TControl& sender)>;

// What a component table row says of every component, whatever its kind.
struct ControlSettings {
  RECT bounds;  // left, top, right, bottom within the form's client area
  bool visible;
  bool tabStop;
  const char* text;
};

class TControl : public Window {
public:
  virtual void Create(TForm& form, int id, const ControlSettings& settings) = 0;

  // The form passes on what a system control reports to it: a command notification, an owner-drawn paint.
  virtual void Notify(WORD /*code*/) {}
  virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // Enter clicks a focused push button rather than the form's default button.
  virtual bool IsPushButton() const { return false; }
  // A control sized by its content fits itself again, after creation and after the layout was scaled.
  virtual void AdjustSize() {}

  TForm& Form() const { return *form_; }
  int Id() const { return GetDlgCtrlID(Handle()); }

protected:
  TControl() = default;
  // The native child window with the row's shared settings and the form's font.
  void CreateChild(TForm& form, int id, const ControlSettings& settings, const wchar_t* className, DWORD style,
                   DWORD exStyle = 0);

private:
  TForm* form_ = nullptr;
};
