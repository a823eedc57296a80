// A one-call extraction into a scratch folder for the ZIP reader's tests, and a look at what it wrote.
#pragma once

#include "base/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "zip/unzipper.h"

#include <filesystem>
#include <string>

// Writes the archive into the folder, extracts it into folder/out and returns the error message ("" when the
// run succeeded).
inline std::string Extract(const ScratchFolder& dir, const std::string& archive, TUnZipper* reader = nullptr) {
  WriteWholeFile(dir.Path() / "archive.zip", archive);
  TUnZipper own;
  TUnZipper& zip = reader ? *reader : own;
  zip.SetFileName(dir / "archive.zip");
  zip.SetOutputPath(dir / "out");
  return OutcomeOf<Exception>([&] { zip.UnZipAllFiles(); });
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
