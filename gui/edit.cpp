/*
 * Maps the settings onto a native, horizontally scrolling EDIT control.
 */
#include "gui/edit.h"

void TEdit::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  CreateChild(form, placement, settings.text, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}
