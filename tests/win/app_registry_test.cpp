/*
 * Checks how the registered path of the game's program becomes the folder text, by storing default
 * values under one registry key and calling LookUpGameFolder in this process. The fixture deletes
 * the key before and after each test, so a test starts with the game unregistered. Values are
 * mostly written with the reg tool; the native call serves for data that the tool cannot store.
 * The key is shared by the whole machine, so tests that use it must not run side by side.
 */
#include "app/game_folder.h"
#include "app/registry_reader.h"
#include "base/handles.h"
#include "base/utf16.h"
#include "install_test_support.h"
#include "tests/support/expect_error.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <winternl.h>

#include <string>

namespace {

const char kDesignText[] = "H:\\Origin\\NHL 09";

// The exit code is ignored, since the key is often absent already and the tool then reports a
// failure.
void DeleteKey() { Reg(std::wstring(L"delete ") + Quoted(kGameKey) + L" /f"); }

// /ve addresses the key's default value and /f overwrites it without asking, so a loop can store
// one row after another. A failed ASSERT leaves only this helper, not the calling test.
void SetDefault(const wchar_t* type, const std::wstring& data) {
  const std::wstring arguments = L" /ve /t " + std::wstring(type) + L" /d " + Quoted(data) + L" /f";
  ASSERT_EQ(Reg(L"add " + Quoted(kGameKey) + arguments), 0u);
}

// The reg tool and RegSetValueExW both add a terminating zero; the native call stores the bytes as given.
void SetDefaultWithoutTerminator(const std::wstring& data) {
  using NtSetValueKeyFunction = LONG(NTAPI*)(HANDLE, PUNICODE_STRING, ULONG, ULONG, PVOID, ULONG);
  const auto ntSetValueKey = reinterpret_cast<NtSetValueKeyFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
  ASSERT_NE(ntSetValueKey, nullptr);
  RegistryKey key;
  // The root is passed as a handle, so the first five characters of kGameKey, the root's part of
  // the reg tool's spelling, are skipped.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey + 5, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr),
            0);
  // An empty name addresses the key's default value.
  UNICODE_STRING name{0, 0, nullptr};
  // The size counts bytes and leaves out the terminator: "D:\NHL 09" has 9 characters and is
  // stored as 18 bytes.
  EXPECT_EQ(ntSetValueKey(key.get(), &name, 0, REG_SZ, const_cast<wchar_t*>(data.data()),
                          static_cast<ULONG>(data.size() * sizeof(wchar_t))),
            0);
}

class GameFolderLookup : public ::testing::Test {
protected:
  void SetUp() override { DeleteKey(); }
  void TearDown() override { DeleteKey(); }
};

// Only a lower-case "\nhl2009.exe" is taken out, so the upper-case row stays whole. Quotes survive
// around the shortened path, variables are not expanded, and a program at a drive root leaves "C:"
// without a backslash.
TEST_F(GameFolderLookup, RegisteredValueBecomesTheFolderText) {
  const struct {
    const wchar_t* type;
    const wchar_t* value;
    const char* folder;
  } cases[] = {
      {L"REG_SZ", L"D:\\Games\\NHL 09\\nhl2009.exe", "D:\\Games\\NHL 09"},
      {L"REG_SZ", L"D:\\Games\\NHL 09\\NHL2009.EXE", "D:\\Games\\NHL 09\\NHL2009.EXE"},
      {L"REG_SZ", L"D:\\Games\\NHL 09", "D:\\Games\\NHL 09"},
      {L"REG_SZ", L"C:\\nhl2009.exe", "C:"},
      {L"REG_SZ", L"\"C:\\Games\\NHL 09\\nhl2009.exe\"", "\"C:\\Games\\NHL 09\""},
      {L"REG_EXPAND_SZ", L"%ProgramFiles%\\NHL 09\\nhl2009.exe", "%ProgramFiles%\\NHL 09"},
      {L"REG_SZ", L"C:\\Hry \u010Ce\u0161tina \u017E\\nhl2009.exe",
       "C:\\Hry \xC4\x8C"
       "e\xC5\xA1tina \xC5\xBE"},
      {L"REG_SZ", L"", ""},
      {L"REG_BINARY", L"", ""},  // no data is the empty text, whatever the type
  };
  for (const auto& c : cases) {
    SetDefault(c.type, c.value);
    EXPECT_EQ(LookUpGameFolder(kDesignText), c.folder) << c.folder;
  }
}

TEST_F(GameFolderLookup, UnregisteredGameKeepsTheDesignTextAndAKeyWithoutValueEmptiesIt) {
  EXPECT_EQ(LookUpGameFolder(kDesignText), kDesignText);
  // This creates the key with a value named Path only. The key then exists without a default
  // value, which gives the empty text and not the design text.
  ASSERT_EQ(Reg(std::wstring(L"add ") + Quoted(kGameKey) + L" /v Path /d C:\\ /f"), 0u);
  EXPECT_EQ(LookUpGameFolder(kDesignText), "");
}

// A reader that cut the last character as a supposed terminator would see "nhl2009.ex" in the
// first value and leave it whole, and would turn the second into "D:\NHL 0".
TEST_F(GameFolderLookup, ValueStoredWithoutTerminatorKeepsEveryCharacter) {
  SetDefaultWithoutTerminator(L"D:\\NHL\\nhl2009.exe");
  EXPECT_EQ(LookUpGameFolder(kDesignText), "D:\\NHL");
  SetDefaultWithoutTerminator(L"D:\\NHL 09");
  EXPECT_EQ(LookUpGameFolder(kDesignText), "D:\\NHL 09");
}

TEST_F(GameFolderLookup, ValueOfAnotherTypeIsARegistryError) {
  // The one zero byte of the REG_BINARY row makes the difference: the same type without data
  // passes as the empty text.
  const struct {
    const wchar_t* type;
    const wchar_t* value;
  } cases[] = {{L"REG_DWORD", L"42"}, {L"REG_MULTI_SZ", L"D:\\Games\\NHL 09\\nhl2009.exe"}, {L"REG_BINARY", L"00"}};
  for (const auto& c : cases) {
    SetDefault(c.type, c.value);
    // The quotes in the message hold the value's name, which is empty for the default value.
    EXPECT_EQ(ErrorOf<ERegistryException>([&] { LookUpGameFolder(kDesignText); }), "Invalid registry data type: \"\"")
        << Utf16ToUtf8(c.type);
  }
}

}  // namespace
