// The texts of the failures that every layer meets, each formatted here and nowhere else; base/errors.h gives each
// its exception class. A name appears as the caller gave it; a created file's name holds an archive entry's name,
// whose control characters show as "?".
#pragma once

#include "base/printable_name.h"

#include <string>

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
