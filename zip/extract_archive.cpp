/*
 * Drives one reader through a whole extraction; both names are set before Examine, which needs the
 * archive's name.
 */
#include "zip/extract_archive.h"

void ExtractArchive(TUnZipper& zipper, const std::string& archive, const std::string& folder) {
  zipper.SetFileName(archive);
  zipper.SetOutputPath(folder);
  zipper.Examine();
  zipper.UnZipAllFiles();
}

void ExtractArchive(const std::string& archive, const std::string& folder) {
  TUnZipper zipper;
  ExtractArchive(zipper, archive, folder);
}
