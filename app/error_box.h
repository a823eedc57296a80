// The application's error box: the error icon, the text, "&OK" (default) and "Abort".
#pragma once

#include <windows.h>

#include <string>

enum class ErrorBoxChoice { GoOn, Abort };

// Modal over owner (which may be null). OK, Escape and the title bar's close button all go on.
ErrorBoxChoice ShowErrorBox(HWND owner, const std::string& caption, const std::string& text);
