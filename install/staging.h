// The staging copy: every catalogue item copied from the executable's resources into the temp folder. The rules
// that tie an item to its resource and to its staged copy, the resource seen as a stream and the bounded copy;
// the Win32 install step runs them over the real resources and files.
#pragma once

#include "base/rcdata.h"
#include "zip/stream.h"
#include "zip/unzipper.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The RCDATA resource that carries an item: the item without its four-character extension, ASCII upper-cased.
// An item of four characters or fewer names the empty resource, which no module holds.
std::string PackageResourceName(const std::string& item);

// The value of an environment variable, empty when it is unset.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// TEMP, else TMP, ending in a separator; empty when neither is set. Read once per install run.
std::string TempFolderText(const EnvironmentLookup& environment);

// Joined as text: the temp folder text already ends in a separator, so the path holds two before the item; the
// file system reads them as one, and messages show the path as built.
std::string StagedPath(const std::string& tempFolderText, const std::string& item);

// A read-only stream over a resource of the executable's own module, read in place. The resource itself needs no
// release; the view owns only its read position, for one item's copy at a time.
class ResourceView final : public TStream {
public:
  explicit ResourceView(ByteView resource) : resource_(resource) {}

  size_t Read(void* buffer, size_t count) override;
  // Read-only: stores nothing.
  size_t Write(const void* buffer, size_t count) override;
  // Raises EReadError for a position outside the resource.
  void SetPosition(int64_t position) override;
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return static_cast<int64_t>(resource_.size); }

private:
  ByteView resource_;
  size_t position_ = 0;
};

constexpr std::size_t kCopyChunkSize = 131072;

// The whole of a stream into another through one bounded buffer: exactly from.Size() bytes, each chunk read in
// full; a short write is repeated for the rest of the chunk, and a write that stores nothing raises EWriteError.
void CopyInChunks(TStream& from, TStream& to);

// A staged package: its path as built, and its file, held open from its creation until the install command ends.
// The file is shared with readers only, so no other program can write, replace, rename or remove it meanwhile
// (the player may run the installer with administrator rights, and the temp folder is open to every program of
// the player's), and the extraction reads this very file through it, never the name again.
struct StagedPackage {
  std::string path;
  std::unique_ptr<TStream> file;
};
using StagedPackages = std::vector<StagedPackage>;

// The ZIP reader over a staged package: its FileName is the staged path, as its messages name the archive, and
// Examine and UnZipAllFiles both read the held file.
class TStagedUnZipper final : public TUnZipper {
public:
  explicit TStagedUnZipper(TStream& staged) : staged_(staged) {}

protected:
  std::unique_ptr<TStream> OpenArchiveFile() override;

private:
  TStream& staged_;
};
