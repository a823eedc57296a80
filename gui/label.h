// A static text label, sized to its text in the form's font.
#pragma once

#include "gui/control.h"

class TLabel : public TControl {
public:
  struct Settings {
    const char* text;
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);
  void AdjustSize() override;
};
