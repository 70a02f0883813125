/*
 * Checks how ReadRegistryString copes with string data of varying length and termination, and with
 * values it cannot use. The tests write raw data through a key handle of their own and read it
 * back by path, from a key made and deleted around each test.
 */
#include "program/application/bridge_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kBridgeTestKey[] = L"Software\\TarvikTests\\Bridge";

class BridgeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kBridgeTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr), ERROR_SUCCESS); }
  // Deleting the key drops its values too, so no test sees another's Proxy64.
  void TearDown() override {
    RegCloseKey(key_);
    RegDeleteKeyW(HKEY_CURRENT_USER, kBridgeTestKey);
  }
  // Stores the characters as given, with or without a terminator.
  void Store(const std::wstring& text, bool terminated) {
    // The size is in bytes: the 28 characters of the first test's path take 56, or 58 with the
    // terminator.
    const DWORD bytes = DWORD((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    ASSERT_EQ(RegSetValueExW(key_, L"Proxy64", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes),
              ERROR_SUCCESS);
  }
  std::wstring Read() { return ReadRegistryString(HKEY_CURRENT_USER, kBridgeTestKey, L"Proxy64"); }

  HKEY key_ = nullptr;
};

TEST_F(BridgeRegistryTest, AValueStoredWithoutTerminatorReadsAsItsCharactersOnly) {
  Store(L"C:\\Bridge\\JBridgeProxy64.dll", false);
  EXPECT_EQ(Read(), L"C:\\Bridge\\JBridgeProxy64.dll");
}

TEST_F(BridgeRegistryTest, AValueLongerThanAPathIsReadWhole) {
  // 3 + 700 + 10 = 713 characters, well beyond the 260 of MAX_PATH.
  const std::wstring longPath = L"C:\\" + std::wstring(700, L'b') + L"\\Proxy.dll";
  Store(longPath, true);
  EXPECT_EQ(Read(), longPath);
  Store(longPath, false);
  EXPECT_EQ(Read(), longPath);
}

TEST_F(BridgeRegistryTest, MissingOrNonStringValuesGiveNothing) {
  EXPECT_EQ(Read(), L"");
  const DWORD number = 7;
  ASSERT_EQ(RegSetValueExW(key_, L"Proxy64", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  EXPECT_EQ(Read(), L"");
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, L"Software\\TarvikTests\\NoSuchKey", L"Proxy64"), L"");
}

}  // namespace
