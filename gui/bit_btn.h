// A stock push button of OK or Close kind: the kind gives its caption, its glyph beside the caption and its
// modal result. Drawn by its owner, focusable, clicked by mouse, Enter, Space and its mnemonic.
#pragma once

#include "gui/control.h"
#include "gui/gdi.h"

enum class BitBtnKind { Ok, Close };

class TBitBtn : public TControl {
public:
  struct Settings {
    BitBtnKind kind;  // decides the caption, the glyph and the modal result
  };

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);
  void Notify(WORD code) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
  bool IsPushButton() const override { return true; }

  // A Close button outside a modal showing closes its window and does nothing else; any other button first
  // sets its window's modal result, then runs OnClick.
  void Click();

  TNotifyEvent OnClick;

private:
  BitBtnKind kind_ = BitBtnKind::Ok;
  BitmapHandle glyph_;
};
