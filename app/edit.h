// A single-line edit box.
#pragma once

#include "app/control.h"

class TEdit : public TControl {
public:
  void Create(TForm& form, int id, const ControlSettings& settings) override;
};
