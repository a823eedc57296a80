// The build's check of the pack archive that goes into the executable: pack_check ARCHIVE
// It reads the archive with the program's own reader, exactly as the installer will in the game folder, and
// decodes every entry's data with its CRC checked, but writes nothing: the data goes to a sink that only counts
// it, so that a small archive which inflates to gigabytes costs the check no disk. Beyond the reader's own
// refusals it applies the pack's rules (tools/pack_check/pack_rules.h) and requires the install script as a file
// at the archive's root. Prints one line and exits 0 when the pack would install; otherwise prints what stops it
// and exits 1.
#include "base/messages.h"
#include "install/install_command.h"
#include "tools/pack_check/pack_rules.h"
#include "zip/unzipper.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// An entry's decoded data, counted into the pack's total and dropped; the total is held to the bound as the data
// arrives. The decoders only append, so there is no position to move to.
class CountingSink final : public TStream {
public:
  explicit CountingSink(uint64_t& total) : total_(total) {}

  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t count) override {
    total_ += count;
    written_ += count;
    CheckUnpackedSoFar(total_);
    return count;
  }
  void SetPosition(int64_t) override { throw EWriteError(); }
  int64_t Position() override { return static_cast<int64_t>(written_); }
  int64_t Size() override { return static_cast<int64_t>(written_); }

private:
  uint64_t& total_;
  uint64_t written_ = 0;
};

// The reader with its two writing steps replaced by the pack's rules and the counting sink. It remembers the
// entry being read, so that a failure can name it whatever the message says.
class CheckingUnZipper : public TUnZipper {
public:
  void UnZipAllFiles() override {
    CheckDirectorySizes(Entries());
    TUnZipper::UnZipAllFiles();
  }

  void UnZipOneFile(TFullZipFileEntry& entry) override {
    current_ = entry.GetArchiveFileName();
    TUnZipper::UnZipOneFile(entry);
    current_.clear();
  }

  const std::string& CurrentEntry() const { return current_; }
  uint64_t Unpacked() const { return unpacked_; }

protected:
  void ExtractFolder(const TFullZipFileEntry& entry, const std::string& outputName) override {
    rules_.Check(entry, outputName, true);
  }

  void ExtractFile(TFullZipFileEntry& entry, const LocalHeader& local, const std::string& outputName,
                   const std::string& directoryName) override {
    rules_.Check(entry, outputName, false);
    CountingSink sink(unpacked_);
    DoUnzip(entry, local, sink, directoryName);
  }

private:
  std::string current_;
  uint64_t unpacked_ = 0;
  PackRules rules_;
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ARCHIVE\n", argv[0]);
    return 2;
  }
  // The rules compare names in upper case as Windows does, which needs the C library's Unicode case table.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) {
    std::fprintf(stderr, "%s: the C.UTF-8 locale is missing\n", argv[0]);
    return 2;
  }
  const std::string archive = argv[1];
  CheckingUnZipper zip;
  try {
    // Nothing is written, so the output folder is only where the names start: none.
    ExtractArchive(zip, archive, "");
    if (!HoldsScriptAtRoot(zip.Entries())) {
      std::fprintf(stderr, "%s: the install script \"%s\" is not a file at the archive's root\n", archive.c_str(),
                   kInstallScriptName);
      return 1;
    }
    std::printf("%s: %zu entries, %llu bytes unpacked, %llu bytes\n", archive.c_str(), zip.Entries().Count(),
                static_cast<unsigned long long>(zip.Unpacked()),
                static_cast<unsigned long long>(std::filesystem::file_size(archive)));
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
