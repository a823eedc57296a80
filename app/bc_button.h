// The large gradient button: drawn by itself in three states, tracks the mouse, never takes the focus.
#pragma once

#include "app/bc_button_look.h"
#include "app/control.h"
#include "app/gdi.h"

class TBCButton : public TControl {
public:
  struct Settings {
    const char* caption;
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

  TNotifyEvent OnClick;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  BCButtonState State() const;
  void Paint(HDC target) const;
  void DrawCaption(HDC dc, int width, int height, std::uint32_t* pixels) const;
  void SetFlags(bool mouseOver, bool pressed);
  void TrackMouseLeave();
  void OnMouseMove(POINT point);
  void OnMouseLeave();
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnCaptureChanged();

  ::Font font_;
  bool mouseOver_ = false;
  bool pressed_ = false;
};
