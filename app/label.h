// A static text label, sized to its text in the form's font.
#pragma once

#include "app/control.h"

class TLabel : public TControl {
public:
  void Create(TForm& form, int id, const ControlSettings& settings) override;
  void AdjustSize() override;
};
