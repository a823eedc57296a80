// Upper case for the letters a to z alone. The names that the program makes or compares this way (a resource's, a
// device's, the network root's) meet Windows, which takes those letters without regard to case; an upper-casing
// that follows a locale could change bytes of UTF-8 text, which Windows would then never match.
#pragma once

#include <cstddef>
#include <string_view>

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal but for the case of the letters a to z.
constexpr bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}
