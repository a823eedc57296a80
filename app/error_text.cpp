#include "app/error_text.h"

std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  if (text.empty() || text.back() != '.') text += '.';
  return text + "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
}
