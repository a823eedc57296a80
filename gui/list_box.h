// A list box holding fixed items of text, all of one height.
#pragma once

#include "gui/control.h"

#include <string>
#include <vector>

class TListBox : public TControl {
public:
  struct Settings {
    std::vector<std::string> items;  // the design items, put into the control at creation
    int itemHeight;
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);
  void Notify(WORD code) override;

  int Count() const;
  std::string Item(int index) const;

  TNotifyEvent OnClick;
};
