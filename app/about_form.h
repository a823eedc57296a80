// The about window: the pack's notes in a rich-text view and a Close button. Created hidden at start-up, its view's
// control only at the first showing; shown modally from the main window's about button; closing only hides it,
// so whatever the player typed stays.
#pragma once

#include "gui/bit_btn.h"
#include "gui/form.h"
#include "gui/rich_memo.h"

class TDUvavarorForm : public TForm {
public:
  TDUvavarorForm();

  TRichMemo RichMemo1;
  TBitBtn BitBtn1;

protected:
  void CreateComponents() override;
  void CreateComponentsOnFirstShowing() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  bool documentLoaded_ = false;
};

// The about window, assigned before it is built; lives until the program ends.
extern TDUvavarorForm* DUvavarorForm;
