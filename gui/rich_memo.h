// A multi-line rich-text view: the system's rich edit control (msftedit.dll), editable, wrapping at its width,
// with a vertical scroll bar only while the text is taller than the view and no limit on the text's length.
// Nothing in it is clickable: no address detection, no link notifications.
#pragma once

#include "gui/control.h"

#include <string_view>

class TRichMemo : public TControl {
public:
  // The view has no settings of its own: the document goes in through LoadRtf.
  struct Settings {};

  TRichMemo() = default;
  ~TRichMemo() override;

  void Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings);

  // Replaces everything the view holds with an RTF document. Where the control draws no PNG or JPEG pictures
  // (Windows 7's and Wine's), the document's PNG and JPEG pictures go in as bitmaps of the same display size, laid
  // out as the control reads them.
  void LoadRtf(std::string_view rtf);

private:
  static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  WNDPROC controlProcedure_ = nullptr;
};
