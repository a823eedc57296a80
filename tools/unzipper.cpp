// Developer's driver of the ZIP reader, for benchmarks and checks: unzipper ARCHIVE OUTDIR
// Exits 0 when every entry is written; otherwise prints the error's message and exits 1.
#include <cstdio>
#include <exception>

#include "zip/unzipper.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE OUTDIR\n", argv[0]);
    return 2;
  }
  try {
    TUnZipper zip;
    zip.SetFileName(argv[1]);
    zip.SetOutputPath(argv[2]);
    zip.Examine();
    zip.UnZipAllFiles();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
