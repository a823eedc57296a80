/*
 * Checks the texts that the install step derives from an item, the environment and a folder:
 * resource name, temp folder, staged path and the missing-folder message. Everything is plain
 * string work, with the environment replaced by a map.
 */
#include "install/messages.h"
#include "install/staging.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The accented item's literal is split because a hex escape would otherwise take the following "b"
// as another digit.
TEST(PackageResourceName, DropsExtensionAndUpperCasesAsciiOnly) {
  const struct {
    const char* item;
    const char* name;
  } cases[] = {
      {"Dadi21_22.zip", "DADI21_22"},
      {"a.zip", "A"},
      {"abcd", ""},  // four characters or fewer name the empty resource
      {".zip", ""},
      {"", ""},
      {"packzip", "PAC"},  // the last four characters go, whatever they are
      {"\xC3\xA1"
       "b.zip",
       "\xC3\xA1"
       "B"},  // bytes outside a to z stay as they are
  };
  for (const auto& c : cases) EXPECT_EQ(PackageResourceName(c.item), c.name) << c.item;
}

// A forward slash at the end counts as a separator, so no backslash is added after it.
TEST(TempFolderText, TakesTempThenTmpAndEnsuresOneSeparator) {
  using Environment = std::map<std::string, std::string>;
  const struct {
    Environment environment;
    const char* text;
  } cases[] = {
      {{{"TEMP", "C:\\Temp"}, {"TMP", "D:\\Tmp"}}, "C:\\Temp\\"},
      {{{"TEMP", "C:\\Temp\\"}}, "C:\\Temp\\"},
      {{{"TEMP", "C:/Temp/"}}, "C:/Temp/"},
      {{{"TEMP", ""}, {"TMP", "D:\\Tmp"}}, "D:\\Tmp\\"},  // empty counts as unset
      {{{"TMP", "D:\\Tmp"}}, "D:\\Tmp\\"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    // A name missing from the map gives an empty string, as the lookup's contract asks for an
    // unset variable.
    const auto lookup = [&](const std::string& name) {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? std::string() : found->second;
    };
    EXPECT_EQ(TempFolderText(lookup), c.text);
  }
}

TEST(StagedPath, JoinsAsTextKeepingTheDoubleSeparator) {
  EXPECT_EQ(StagedPath("C:\\Temp\\", "Dadi21_22.zip"), "C:\\Temp\\\\Dadi21_22.zip");
  // With no temp folder only the joining backslash remains.
  EXPECT_EQ(StagedPath("", "Dadi21_22.zip"), "\\Dadi21_22.zip");
}

TEST(MissingFolderText, PutsTheFolderBetweenTheWords) {
  using install_messages::MissingFolderText;
  EXPECT_EQ(MissingFolderText("C:\\Games\\NHL 09"), "Directory C:\\Games\\NHL 09 not exist!");
  // An empty folder leaves both surrounding blanks in place.
  EXPECT_EQ(MissingFolderText(""), "Directory  not exist!");
}

}  // namespace
