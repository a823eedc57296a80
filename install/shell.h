// What the install command hands to the shell: the pack's script and the publisher's page.
#pragma once

#include <windows.h>

#include <string>

// The file type's default action, in a console window of its own, started in the current directory and not
// awaited. The name goes to the shell unconverted. A refusal raises EScriptStartError with the shell's reason.
void LaunchScript(HWND owner, const std::string& scriptName);

// The address's default handler, the browser. Its result is not examined: the installation is done by then.
void OpenUrl(const std::string& url);
