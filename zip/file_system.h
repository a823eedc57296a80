// The file-system steps of the extraction besides the file stream: folders, modification times, attributes,
// removal of a half-written file, and the clock. One implementation file per platform.
#pragma once

#include "zip/dos_time.h"

#include <cstdint>
#include <string>

// Creates the folder and every missing parent; reports nothing (the file creation that follows does).
void ForceDirectories(const std::string& path);

// Sets the last modification time of a file or folder, taken as local time; failures are ignored.
void SetFileModificationTime(const std::string& path, const LocalDateTime& time);

// Applies FAT attribute bits (0x01 read-only, 0x02 hidden, 0x04 system, 0x20 archive, ...) as far as the
// platform has them; failures are ignored.
void ApplyFatAttributes(const std::string& path, uint32_t attributes);

// Removes a file if it can; used to leave nothing half-written behind.
void RemoveFileQuietly(const std::string& path);

LocalDateTime CurrentLocalDateTime();
