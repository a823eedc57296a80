// Fuzz target: an arbitrary file as an archive, read and extracted into a scratch folder. Every refusal must
// be one of the program's exceptions; anything else (a crash, a sanitizer report, another exception, a file
// written outside the output folder) is a finding.
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "zip/unzipper.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, in memory where the machine has it. Output files are capped at 1 MiB (a
// larger write fails as a full disk would), so that inputs claiming huge entries stay quick and small.
class FuzzScratch {
public:
  FuzzScratch() : folder_("fuzz", fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  fs::path Archive() const { return folder_.Path() / "archive.zip"; }
  // Deep below the root, so that a name climbing out of it by several levels still lands inside the root.
  fs::path Output() const { return folder_.Path() / "1/2/3/4/5/6/7/8/out"; }
  const fs::path& Root() const { return folder_.Path(); }

private:
  ScratchFolder folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzScratch scratch;
  WriteWholeFile(scratch.Archive(), std::string_view(reinterpret_cast<const char*>(data), size));
  fs::create_directories(scratch.Output());

  try {
    ExtractArchive(scratch.Archive().string(), scratch.Output().string());
  } catch (const Exception&) {
    // A refusal with its message is the expected outcome for most inputs.
  }

  // Nothing may appear outside the output folder but the archive and the folders leading to the output.
  const std::string output = scratch.Output().string();
  for (const auto& item : fs::recursive_directory_iterator(scratch.Root())) {
    const std::string path = item.path().string();
    const bool allowed = item.path() == scratch.Archive() || path.rfind(output, 0) == 0 ||
                         (item.is_directory() && output.rfind(path + "/", 0) == 0);
    if (!allowed) {
      std::fprintf(stderr, "written outside the output folder: %s\n", path.c_str());
      std::abort();
    }
  }
  fs::remove_all(scratch.Output());
  return 0;
}
