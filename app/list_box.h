// A list box holding fixed items of text, all of one height.
#pragma once

#include "app/control.h"

#include <string>
#include <vector>

class TListBox : public TControl {
public:
  TListBox(std::vector<std::string> items, int itemHeight) : items_(std::move(items)), itemHeight_(itemHeight) {}

  void Create(TForm& form, int id, const ControlSettings& settings) override;
  void Notify(WORD code) override;

  int Count() const;
  std::string Item(int index) const;

  TNotifyEvent OnClick;

private:
  std::vector<std::string> items_;  // the design items, put into the control at creation
  int itemHeight_;
};
