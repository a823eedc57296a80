// What the install command hands to the shell: the pack's script and the publisher's page. Neither result is
// examined; a failure shows nothing from this program.
#pragma once

#include <windows.h>

#include <string>

// The file type's default action, in a console window of its own, started in the current directory and not
// awaited. The name goes to the shell unconverted.
void LaunchScript(HWND owner, const std::string& scriptName);

// The address's default handler, the browser.
void OpenUrl(const std::string& url);
