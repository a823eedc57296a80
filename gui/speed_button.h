// A small picture button that never takes the focus: a raised frame, sunk while pressed, and a 16 x 16 glyph
// from a strip of two (normal, disabled) whose bottom-left pixel's colour is transparent. It shows no caption; a
// screen reader calls it by the name that its settings give.
#pragma once

#include "gui/gdi.h"
#include "gui/painted_button.h"

class TSpeedButton : public PaintedButton {
public:
  TSpeedButton() : PaintedButton(Hover::OnlyWhilePressed) {}

  struct Settings {
    int glyphStripId;            // a bitmap resource
    const char* accessibleName;  // what it does, for a screen reader
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

protected:
  void Paint(HDC target) const override;
  std::wstring AccessibleName() const override { return accessibleName_; }

private:
  BitmapHandle glyphs_;
  COLORREF transparent_ = 0;
  std::wstring accessibleName_;
};
