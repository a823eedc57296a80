// The file-system steps of the extraction besides the reading stream: an entry's output file, folders,
// modification times, attributes, and the clock. One implementation file per platform.
#pragma once

#include "zip/file_stream.h"
#include "zip/local_time.h"

#include <cstdint>
#include <optional>
#include <string>

// An entry's file on its way to disk. A name under which nothing stands is written in place. A file that stands
// there is replaced only by a whole, checked one: the data goes to a new file beside it under a partial name
// (zip/partial_name.h), which takes the target's place at Commit through the handle that wrote it, before it
// closes, so that no other program can open the file in between. Without Commit (the entry failed), the file
// written goes, through that same handle, and whatever stood under the name stays as it was.
class OutputFile {
public:
  // Raises EFCreateError naming `name` as given when the system refuses the new file (a missing folder, a name
  // it takes no file under) or when what stands there may not be replaced: a read-only file, a folder, a device
  // or pipe. Nothing is looked up unless the creation is refused. Whatever stands under a partial name is left
  // alone, never opened, followed or removed: the next free one is taken.
  explicit OutputFile(const std::string& name);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  TStream& Stream() { return *stream_; }

  // Puts the file under its name, then sets the modification time (none for nothing) and, when non-zero, the FAT
  // attribute bits through the handle that wrote the data, and closes it; failures of the time and the attributes
  // are ignored. A target that another program holds open for a moment (a virus scanner) is waited for, about two
  // seconds in all. Raises EFCreateError when the file cannot take the target's place.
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

// Sets the last modification time (none for nothing) and, when non-zero, the FAT attribute bits (0x01 read-only,
// 0x02 hidden, 0x04 system, 0x20 archive, ...) of a folder, as far as the platform has them. Anything else under the
// name, a file above all, is left exactly as it is; failures are ignored.
void SetFolderTimeAndAttributes(const std::string& path, const std::optional<SystemSeconds>& time, uint32_t attributes);

LocalDateTime CurrentLocalDateTime();
