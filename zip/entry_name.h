// What an entry's disk name means to the output folder. Names that must not reach the file system: names that
// would write outside the output folder, names that Windows opens as a device or a stream instead of a file, names
// that Windows and POSIX would write as different files, and the names of the extraction's own partial files. And
// the names that mean the output folder itself, which are safe but must change nothing of it.
#pragma once

#include <string>

// `name` is the entry's disk name relative to the output folder, with "\" separating its components.
bool IsUnsafeName(const std::string& name);

// An empty name, ".", or a name made of such components ("./", "./."): the output folder itself. A folder entry
// of such a name must not change its time and attributes; a file entry cannot be written there.
bool NamesOutputFolder(const std::string& name);
