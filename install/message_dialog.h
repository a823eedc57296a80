// The modal message that the install command shows itself: caption, text, warning icon, one OK button.
#pragma once

#include <windows.h>

#include <string>

// Returns when the player closes it; what was pressed does not matter.
void ShowWarningMessage(HWND owner, const std::string& caption, const std::string& text);
