// Conversions between the program's UTF-8 text and the UTF-16 text of the Windows W functions.
#pragma once

#include <string>
#include <string_view>

std::wstring Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::wstring_view text);
