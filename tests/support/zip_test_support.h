// A one-call extraction into a scratch folder for the ZIP reader's tests, and a look at what it wrote.
#pragma once

#include "base/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "zip/unzipper.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Writes the archive into the folder, extracts it into the folder that `folderText` names, as the player typed it,
// and returns the error message ("" when the run succeeded).
inline std::string ExtractInto(const ScratchFolder& dir, const std::string& archive, const std::string& folderText,
                               TUnZipper* reader = nullptr) {
  WriteWholeFile(dir.Path() / "archive.zip", archive);
  TUnZipper own;
  TUnZipper& zip = reader ? *reader : own;
  zip.SetFileName(dir / "archive.zip");
  zip.SetOutputPath(folderText);
  return OutcomeOf<Exception>([&] { zip.UnZipAllFiles(); });
}

// The same into folder/out.
inline std::string Extract(const ScratchFolder& dir, const std::string& archive, TUnZipper* reader = nullptr) {
  return ExtractInto(dir, archive, dir / "out", reader);
}

// Reads the directory alone; returns the error message ("" on success).
inline std::string Examine(const ScratchFolder& dir, const std::string& archive, TUnZipper& zip) {
  WriteWholeFile(dir.Path() / "archive.zip", archive);
  zip.SetFileName(dir / "archive.zip");
  return OutcomeOf<Exception>([&] { zip.Examine(); });
}

inline bool Extracted(const ScratchFolder& dir, const std::string& name) {
  return std::filesystem::exists(dir.Path() / "out" / name);
}
inline std::string ExtractedContent(const ScratchFolder& dir, const std::string& name) {
  return ReadWholeFile(dir.Path() / "out" / name);
}

// After an entry that failed: the file under its name holds "old" when one stood there before the run
// (`earlierFile`) and is absent otherwise, and the output folder holds nothing but that file and `written`, the
// one entry written before it: no partial file is left.
inline void ExpectFailedEntryLeftNothing(const ScratchFolder& dir, const std::string& failing,
                                         const std::string& written, bool earlierFile) {
  std::vector<std::string> expected{written};
  if (earlierFile) {
    EXPECT_EQ(ExtractedContent(dir, failing), "old");
    expected.push_back(failing);
    std::sort(expected.begin(), expected.end());
  }
  EXPECT_EQ(FolderListing(dir.Path() / "out"), expected);
}
