// The large gradient button: drawn by itself in three states, tracks the mouse, never takes the focus.
#pragma once

#include "gui/bc_button_look.h"
#include "gui/gdi.h"
#include "gui/painted_button.h"

class TBCButton : public PaintedButton {
public:
  TBCButton() : PaintedButton(Hover::Tracked) {}

  struct Settings {
    const char* caption;
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

protected:
  void Paint(HDC target) const override;
  // Its caption.
  std::wstring AccessibleName() const override;

private:
  BCButtonState State() const;
  void DrawCaption(HDC dc, int width, int height, std::uint32_t* pixels) const;

  FontHandle font_;
};
