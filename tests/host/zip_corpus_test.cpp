// Real archives written by other tools (../shared/corpus): each must do what its row of expected.tsv says.
// The folder lives outside the repository; the test is skipped, saying so, where it does not exist.
#include "base/errors.h"
#include "tests/support/corpus.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Regular files under the folder, by relative path with "/".
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.is_regular_file()) files[fs::relative(item.path(), root).generic_string()] = ReadWholeFile(item.path());
  }
  return files;
}

TEST(ZipCorpus, EachArchiveDoesWhatItsRowExpects) {
  const char* corpus = std::getenv("DORAR_CORPUS");
  if (!corpus) GTEST_SKIP() << "DORAR_CORPUS names no corpus folder";
  if (!fs::exists(fs::path(corpus) / "expected.tsv")) {
    GTEST_SKIP() << "no corpus at " << corpus << ": the shared folder of real archives is not beside the clone";
  }
  std::ifstream table(fs::path(corpus) / "expected.tsv");
  std::string line;
  std::getline(table, line);
  const std::vector<std::string> header = Split(line, '\t');
  std::map<std::string, size_t> column;
  for (size_t i = 0; i < header.size(); ++i) column[header[i]] = i;

  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> row = Split(line, '\t');
    const auto cell = [&](const char* name) { return row.at(column.at(name)); };
    const auto list = [&](const char* name) { return ParseJson(cell(name)).items; };
    SCOPED_TRACE(cell("file"));
    ++rows;

    const ScratchFolder scratch("corpus");
    const fs::path out = scratch.Path() / "out";
    const std::string error = OutcomeOf<Exception>(
        [&] { ExtractArchive((fs::path(corpus) / "real" / cell("file")).string(), out.string()); });

    const std::string expect = cell("expect");
    if (expect == "ok") {
      EXPECT_EQ(error, "");
    }
    if (expect == "error") {
      EXPECT_NE(error, "");
      EXPECT_NE(error.find(cell("message")), std::string::npos) << error;
    }
    if (expect == "ok-or-error" && !error.empty()) continue;

    // Files named in the row must be there with their content; names that depend on the code page are
    // matched by content alone.
    std::map<std::string, std::string> found = FilesUnder(out);
    std::multiset<std::string> unnamedHashes;
    for (const JsonValue& file : list("files")) {
      const std::string& name = file.items.at(0).text;
      const std::string& sha = file.items.at(2).text;
      if (file.items.size() > 3) {
        unnamedHashes.insert(sha);
        continue;
      }
      auto it = found.find(name);
      if (it == found.end()) {
        ADD_FAILURE() << "missing " << name;
        continue;
      }
      EXPECT_EQ(it->second.size(), std::stoull(file.items.at(1).text)) << name;
      EXPECT_EQ(Sha256(it->second), sha) << name;
      found.erase(it);
    }
    for (auto it = found.begin(); it != found.end();) {
      auto match = unnamedHashes.find(Sha256(it->second));
      if (match == unnamedHashes.end()) {
        ++it;
        continue;
      }
      unnamedHashes.erase(match);
      it = found.erase(it);
    }
    EXPECT_TRUE(unnamedHashes.empty()) << "files matched by content missing";

    // Nothing else, except a failing entry's own file after "Unable to create file".
    std::set<std::string> allowed;
    if (error.find("Unable to create file") != std::string::npos) {
      for (const JsonValue& name : list("allow")) allowed.insert(name.text);
    }
    for (const auto& [name, content] : found) EXPECT_TRUE(allowed.count(name)) << "unexpected file " << name;
    for (const JsonValue& name : list("absent")) EXPECT_FALSE(fs::exists(out / name.text)) << name.text;
    for (const JsonValue& name : list("dirs")) EXPECT_TRUE(fs::is_directory(out / name.text)) << name.text;
  }
  EXPECT_GT(rows, 50);
}

}  // namespace
