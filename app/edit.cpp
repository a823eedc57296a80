/*
 * Creates a native edit box whose text scrolls sideways while typing.
 */
#include "app/edit.h"

void TEdit::Create(TForm& form, int id, const ControlSettings& settings) {
  CreateChild(form, id, settings, L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}
