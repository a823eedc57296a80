// Upper case for the letters a to z alone. The names that the program makes or compares this way (a resource's, a
// device's, the network root's) meet Windows, which takes those letters without regard to case; an upper-casing
// that follows a locale could change bytes of UTF-8 text, which Windows would then never match.
#pragma once

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
