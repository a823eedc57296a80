#include "install/install_command.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkPath, ToldFromTheTextAsWindowsReadsIt) {
  const struct {
    const char* text;
    bool network;
  } cases[] = {
      // A server and a share, with the separators that Windows takes for a backslash.
      {R"(\\server\share\NHL 09)", true},
      {R"(\\server\share)", true},
      {R"(\\server)", true},
      {R"(//server/share/NHL 09)", true},
      {R"(\/server\share\NHL 09)", true},
      {R"(\\192.168.1.5\games\NHL 09)", true},
      {R"(\\.server\share)", true},  // a server whose name begins with a dot, not the device namespace
      // The device namespace's network root, in any letter case and with either separator.
      {R"(\\?\UNC\server\share\NHL 09)", true},
      {R"(\\?\unc\server\share\NHL 09)", true},
      {R"(\\?\uNc\server\share)", true},
      {R"(\\.\UNC\server\share\NHL 09)", true},
      {R"(//?/UNC/server/share/NHL 09)", true},
      {R"(\\?\UNC)", true},
      // Local drives, also in the device namespace, and a device whose name only begins with the root's.
      {R"(\\?\C:\Games\NHL 09)", false},
      {R"(\\.\C:\Games\NHL 09)", false},
      {R"(//?/C:/Games/NHL 09)", false},
      {R"(\\?\Volume{12345678-90ab-cdef-1234-567890abcdef}\NHL 09)", false},
      {R"(\\?\UNCLE\NHL 09)", false},
      {R"(\\?\)", false},
      {R"(\\.)", false},
      {R"(C:\Games\NHL 09)", false},
      {R"(Z:/Games/NHL 09)", false},
      {R"(C:\\server\share)", false},
      {R"(\Games\NHL 09)", false},  // the current drive's root
      {R"(NHL 09\\server)", false},
      {"NHL 09", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNetworkPath(c.text), c.network) << c.text;
}

}  // namespace
