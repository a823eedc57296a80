// The shell's refusal to start the pack's install script. The pack's real work is the script's, so an
// installation whose script did not start has failed, however well the extraction went.
#pragma once

#include "base/errors.h"
#include "install/messages.h"

#include <string>

class EScriptStartError : public Exception {
public:
  // The script named as it was handed to the shell; the reason as the shell's code reads.
  EScriptStartError(const std::string& scriptName, const std::string& reason)
      : Exception(install_messages::ScriptNotStartedText(scriptName, reason)) {}
};
