// The text of the application's error box, composed from an exception's message.
#pragma once

#include <string>

// The message, closed with a full stop unless it already ends with one, then an empty line and the two fixed
// lines that explain the buttons. Lines are separated by CR LF, as Windows controls expect.
std::string ErrorBoxText(const std::string& message);
