/*
 * Checks the pure text steps between the registry and the game folder: opening the key path
 * relative to its root, trimming the stored string data, and cutting the executable's name from
 * the value. No registry is touched, so the cases run on any host.
 */
#include "app/game_folder.h"
#include "app/registry_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameFolder, KeyPathOpensRelativeToTheRoot) {
  EXPECT_EQ(RelativeKeyPath(kGameKeyPath), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe");
  EXPECT_EQ(RelativeKeyPath("\\\\x"), "\\x");  // only one backslash goes
}

// The backslash before the name goes with it, hence "C:" without a separator. The search does not
// go back over joined text: cutting the middle of "A\nhl\nhl2009.exe2009.exe" forms a new match,
// which stays.
TEST(GameFolder, RemovesEveryExactCaseExecutableName) {
  const struct {
    const char* value;
    const char* folder;
  } cases[] = {
      {"D:\\Games\\NHL 09\\nhl2009.exe", "D:\\Games\\NHL 09"},
      {"D:\\Games\\NHL 09\\NHL2009.EXE", "D:\\Games\\NHL 09\\NHL2009.EXE"},  // case-sensitive
      {"D:\\Games\\NHL 09", "D:\\Games\\NHL 09"},
      {"C:\\nhl2009.exe", "C:"},
      {"\"C:\\Games\\nhl2009.exe\"", "\"C:\\Games\""},
      {"%ProgramFiles%\\NHL 09\\nhl2009.exe", "%ProgramFiles%\\NHL 09"},
      {"A\\nhl2009.exe\\B\\nhl2009.exe", "A\\B"},  // wherever it stands
      {"\\nhl2009.exe\\nhl2009.exe", ""},
      {"A\\nhl\\nhl2009.exe2009.exe", "A\\nhl2009.exe"},  // an occurrence formed by a removal stays
      {"H:\\Origin\\NHL 09", "H:\\Origin\\NHL 09"},
      {"", ""},
      {"C:\\Hry \xC4\x8C"
       "e\xC5\xA1tina\\nhl2009.exe",
       "C:\\Hry \xC4\x8C"
       "e\xC5\xA1tina"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutGameExecutable(c.value), c.folder) << c.value;
}

TEST(RegistryText, StringDataKeepsAllButOneTerminator) {
  const struct {
    // Data with embedded zeros is built with an explicit length, since a plain literal would end
    // at its first zero.
    std::u16string data;
    std::u16string text;
  } cases[] = {
      {std::u16string(u"C:\\x\0", 5), u"C:\\x"},
      {u"C:\\x", u"C:\\x"},  // stored without a terminator: nothing is lost
      {std::u16string(u"ab\0\0", 4), std::u16string(u"ab\0", 3)},
      {std::u16string(u"\0", 1), u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTerminatingZero(std::u16string_view(c.data)), c.text);
  EXPECT_EQ(RegistryTextUnits(10), 5u);
  // An odd byte count rounds up, so 9 bytes still get room for the last, half-filled unit.
  EXPECT_EQ(RegistryTextUnits(9), 5u);
  EXPECT_EQ(RegistryTextUnits(0), 0u);
}

}  // namespace
