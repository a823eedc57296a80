// The texts of the program that report failures, each formatted here and nowhere else: the error box's own texts
// and the messages of the exceptions raised in app/.
#pragma once

#include <string>

namespace app_messages {

// The error box: the lines after the failure's message, which explain its two buttons, and the buttons.
inline constexpr char kErrorBoxButtonLines[] =
    "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
inline constexpr char kErrorBoxOk[] = "&OK";
inline constexpr char kErrorBoxAbort[] = "Abort";

// The error box's text for a failure's message: the message, closed with a full stop unless it already ends with
// one, then an empty line and the two fixed lines that explain the buttons. Lines are separated by CR LF, as
// Windows controls expect.
inline std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  if (text.empty() || text.back() != '.') text += '.';
  return text + kErrorBoxButtonLines;
}

// The game folder's registration.
inline std::string InvalidRegistryDataType(const std::string& valueName) {
  return "Invalid registry data type: \"" + valueName + "\"";
}
inline std::string RegistryDataNotRead(const std::string& valueName) {
  return "Failed to get data for value \"" + valueName + "\"";
}

}  // namespace app_messages
