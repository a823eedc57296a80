// The base of the buttons that paint themselves: the mouse is captured while the button is held down, a click is
// a release over the button, and the face is drawn whole on every paint. The gradient button also follows the
// mouse while no button is held; the speed button only cares where the mouse is while it is held. To the
// accessibility layer each is a named push button whose default action clicks it, as BM_CLICK does.
#pragma once

#include "gui/control.h"

#include <string>

class PaintedButton : public TControl {
public:
  TNotifyEvent OnClick;

protected:
  enum class Hover { Tracked, OnlyWhilePressed };
  explicit PaintedButton(Hover hover) : hover_(hover) {}

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Covers every pixel of the client area.
  virtual void Paint(HDC target) const = 0;
  // What a screen reader calls the button.
  virtual std::wstring AccessibleName() const = 0;

  bool MouseOver() const { return mouseOver_; }
  bool Pressed() const { return pressed_; }

private:
  void SetFlags(bool mouseOver, bool pressed);
  void TrackMouseLeave();
  void OnMouseMove(POINT point);
  void OnMouseLeave();
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnCaptureChanged();
  void OnClickMessage();

  Hover hover_;
  bool mouseOver_ = false;
  bool pressed_ = false;
};
