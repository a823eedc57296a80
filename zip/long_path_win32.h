// Windows refuses long paths unless they carry the "\\?\" prefix, and extracted trees can easily be that deep.
// Without the prefix a folder's name stops at 247 UTF-16 units (MAX_PATH less the room for an 8.3 file name) and a
// file's at 259. The prefix also switches off the system's own path normalisation, so the rule normalises first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest name, in UTF-16 units, that the system's file functions take (in the "\\?\" form).
constexpr size_t kMaxSystemName = 32767;
// The longest name, in UTF-16 units, that is passed on as it is: one that every file function takes, folders'
// included.
constexpr size_t kMaxPlainName = 247;

// The name made absolute against the current directory and normal as the system would make it below the long-name
// length: ".", ".." and doubled separators resolved, "/" turned into "\\", trailing dots and spaces of components
// dropped. Empty when the system cannot, with GetLastError telling why.
std::wstring FullPathName(const std::wstring& name);

// A name already in the "\\?\" or "\\.\" form stays as it is, and so does a name of at most kMaxPlainName UTF-16
// units whose full form is as short. Any other name is made absolute and normal (GetFullPathNameW: ".", "..",
// doubled separators and "/" resolved, as the system itself does below that length), then a network name
// "\\server\..." becomes "\\?\UNC\server\..." and any other gets "\\?\" in front.
std::string FixLongFilename(const std::string& name);

// The length of the lead of a name that names no folder to create: a long-name or device prefix, then a drive
// ("C:") or a network server and share ("\\?\UNC\server\share", "\\server\share"); 0 for a relative name.
size_t RootLength(std::wstring_view name);
