// The texts of the failures that every layer meets, each formatted here and nowhere else; base/errors.h gives each
// its exception class. A name appears as the caller gave it; a created file's name holds an archive entry's name,
// whose control characters show as "?".
#pragma once

#include <algorithm>
#include <string>

// A name that comes from outside, such as an archive's entry name, as a message shows it. Its control characters
// become "?": a NUL byte would end the text wherever it is taken as C text (the error box, a driver's output), and
// line breaks or escape sequences would forge lines of their own. The bytes of UTF-8 and ANSI text stay.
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

// The system's own text for an error code, as the create error quotes it (Windows; base/messages_win32.cpp): from
// the system message table in the user's default language, at most 255 characters, the trailing line break that
// the table puts after every message removed.
std::string SystemErrorText(unsigned long code);

namespace base_messages {

inline std::string StreamReadError() { return "Stream read error"; }
inline std::string StreamWriteError() { return "Stream write error"; }

inline std::string FileNotOpened(const std::string& name) { return "Unable to open file \"" + name + "\""; }
inline std::string FileNotCreated(const std::string& name) {
  return "Unable to create file \"" + PrintableName(name) + "\"";
}
// With the system's own text for the refusal after the name.
inline std::string FileNotCreated(const std::string& name, const std::string& systemText) {
  return FileNotCreated(name) + ": " + systemText;
}

inline std::string ResourceNotFound(const std::string& name) { return "Resource \"" + name + "\" not found"; }

}  // namespace base_messages
