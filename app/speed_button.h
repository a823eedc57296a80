// A small picture button that never takes the focus: a raised frame, sunk while pressed, and a 16 x 16 glyph
// from a strip of two (normal, disabled) whose bottom-left pixel's colour is transparent.
#pragma once

#include "app/control.h"
#include "app/gdi.h"

class TSpeedButton : public TControl {
public:
  struct Settings {
    int glyphStripId;  // a bitmap resource
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

  TNotifyEvent OnClick;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint(HDC dc) const;
  void OnLeftButtonDown();
  void OnMouseMove(POINT point);
  void OnLeftButtonUp();
  void OnCaptureChanged();

  Bitmap glyphs_;
  COLORREF transparent_ = 0;
  bool pressed_ = false;
  bool mouseOver_ = false;
};
