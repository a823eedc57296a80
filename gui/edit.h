// A single-line edit box.
#pragma once

#include "gui/control.h"

class TEdit : public TControl {
public:
  struct Settings {
    const char* text;  // the initial text
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);
};
