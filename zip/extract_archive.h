// The whole of an extraction as its callers need it: the install step, the command-line driver, the pack check
// and the tests.
#pragma once

#include "zip/unzipper.h"

#include <string>

// Names the archive and the folder on `zipper`, reads the directory, then writes every entry under the folder.
// Only the names are set; everything else keeps the reader's settings. Errors travel on as the reader raises
// them; the entries written before a failure stay.
void ExtractArchive(TUnZipper& zipper, const std::string& archive, const std::string& folder);

// The same with a reader of its own, which is gone before an error travels on.
void ExtractArchive(const std::string& archive, const std::string& folder);
