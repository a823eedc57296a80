// The file-system steps of the extraction besides the reading stream: an entry's output file, folders,
// modification times, attributes, and the clock. One implementation file per platform.
#pragma once

#include "zip/file_stream.h"
#include "zip/local_time.h"

#include <cstdint>
#include <optional>
#include <string>

// What a replacing output file is called while it is written: the target's name followed by this. No entry can
// take such a name (the reader refuses it as unsafe), so the file can never be one that the archive or the
// player put there.
inline constexpr char kPartialSuffix[] = "~DorarAddons.part";

// An entry's file on its way to disk. A name under which nothing stands is written in place. A file that stands
// there is replaced only by a whole, checked one: the data goes to a new file beside it, named by kPartialSuffix,
// which takes the target's place in one step of the file system at Commit. Without Commit (the entry failed),
// the file written goes, and whatever stood under the name stays as it was.
class OutputFile {
public:
  // Raises EFCreateError naming `name` as given when the system refuses the new file (a missing folder, a name
  // it takes no file under) or when what stands there may not be replaced: a read-only file, a folder, a device
  // or pipe. Nothing is looked up unless the creation is refused.
  explicit OutputFile(const std::string& name);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  TStream& Stream() { return *stream_; }

  // Sets the modification time (none for nothing) and, when non-zero, the FAT attribute bits through the handle
  // that wrote the data, closes it and puts the file under its name; failures of the time and the attributes are
  // ignored. Raises EFCreateError when the file cannot take the target's place.
  void Commit(const std::optional<SystemSeconds>& time, uint32_t attributes);

private:
  std::string name_;                   // as the caller gave it, for the messages
  std::string target_;                 // the target's name as the system takes it
  std::string partial_;                // the same for the partial file; empty when writing in place
  std::optional<TFileStream> stream_;  // open until Commit
  bool committed_ = false;
};

// Creates the folder and every missing parent; reports nothing (the file creation that follows does).
void ForceDirectories(const std::string& path);

// Sets a folder's last modification time (none for nothing) and, when non-zero, its FAT attribute bits (0x01
// read-only, 0x02 hidden, 0x04 system, 0x20 archive, ...) as far as the platform has them; failures are ignored.
void SetFolderTimeAndAttributes(const std::string& path, const std::optional<SystemSeconds>& time, uint32_t attributes);

LocalDateTime CurrentLocalDateTime();
