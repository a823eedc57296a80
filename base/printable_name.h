// A name that comes from outside, such as an archive's entry name, as a message shows it. Its control characters
// become "?": a NUL byte would end the text wherever it is taken as C text (the error box, a driver's output), and
// line breaks or escape sequences would forge lines of their own. The bytes of UTF-8 and ANSI text stay.
#pragma once

#include <algorithm>
#include <string>

inline std::string PrintableName(std::string name) {
  std::replace_if(
      name.begin(), name.end(),
      [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
      },
      '?');
  return name;
}
