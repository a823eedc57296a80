// The build's check of the pack archive that goes into the executable: pack_check ARCHIVE SCRATCH-FOLDER
// It extracts every entry into the scratch folder with the program's own reader, exactly as the installer will
// in the game folder, and requires the install script as a file at the archive's root. The scratch folder is
// emptied before and removed after. Prints one line and exits 0 when the pack would install; otherwise prints
// what stops it and exits 1.
#include "base/messages.h"
#include "install/install_command.h"
#include "zip/unzipper.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Remembers the entry being extracted, so that a failure can name it whatever the reader's message says, and
// adds up the directory's sizes, taken before the entry's local header is read over them.
class CheckingUnZipper : public TUnZipper {
public:
  void UnZipOneFile(TFullZipFileEntry& entry) override {
    current_ = entry.GetArchiveFileName();
    unpacked_ += static_cast<uint64_t>(entry.Size);
    TUnZipper::UnZipOneFile(entry);
    current_.clear();
  }

  const std::string& CurrentEntry() const { return current_; }
  uint64_t Unpacked() const { return unpacked_; }

private:
  std::string current_;
  uint64_t unpacked_ = 0;
};

// The installer starts the script by its bare name in the game folder, so it must be a file of the root; the
// reader keeps disk names with "\" whatever the archive used.
bool HoldsScriptAtRoot(TFullZipFileEntries& entries) {
  for (size_t i = 0; i < entries.Count(); ++i) {
    const TFullZipFileEntry& entry = entries.GetFZ(i);
    if (entry.DiskFileName == kInstallScriptName && !entry.IsDirectory()) return true;
  }
  return false;
}

// Removed on every path, also when the extraction fails half-way.
class ScratchFolder {
public:
  explicit ScratchFolder(fs::path path) : path_(std::move(path)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE SCRATCH-FOLDER\n", argv[0]);
    return 2;
  }
  const std::string archive = argv[1];
  CheckingUnZipper zip;
  try {
    ScratchFolder scratch(argv[2]);
    ExtractArchive(zip, archive, scratch.Path().string());
    if (!HoldsScriptAtRoot(zip.Entries())) {
      std::fprintf(stderr, "%s: the install script \"%s\" is not a file at the archive's root\n", archive.c_str(),
                   kInstallScriptName);
      return 1;
    }
    std::printf("%s: %zu entries, %llu bytes unpacked, %llu bytes\n", archive.c_str(), zip.Entries().Count(),
                static_cast<unsigned long long>(zip.Unpacked()),
                static_cast<unsigned long long>(fs::file_size(archive)));
  } catch (const std::exception& error) {
    if (zip.CurrentEntry().empty()) {
      std::fprintf(stderr, "%s: %s\n", archive.c_str(), error.what());
    } else {
      std::fprintf(stderr, "%s: entry \"%s\": %s\n", archive.c_str(), PrintableName(zip.CurrentEntry()).c_str(),
                   error.what());
    }
    return 1;
  }
  return 0;
}
