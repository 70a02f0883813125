#include <gtest/gtest.h>

#include <string>

#include "core/system/crash_dump.h"
#include "core/system/font.h"
#include "core/system/resource_string.h"
#include "core/system/system_info.h"
#include "core/system/temp_folder.h"

namespace {

TEST(CrashDump, FileNameAndPath) {
  EXPECT_EQ(MakeCrashDumpFileName(L"Tarvik", L"3.3.7"), L"Tarvik_3_3_7_crash.dmp");
  EXPECT_EQ(MakeCrashDumpFileName(L"Morbrix Tarvik", L"1.0 beta"), L"Morbrix_Tarvik_1_0_beta_crash.dmp");
  EXPECT_EQ(MakeCrashDumpPath(L"C:\\Docs", L"Tarvik", L"1.2"), L"C:\\Docs\\Tarvik_1_2_crash.dmp");
  EXPECT_EQ(MakeCrashDumpPath(L"", L"Tarvik", L"1.2"), L"");
  EXPECT_EQ(MakeCrashDumpPath(L"C:\\Docs", L"", L"1.2"), L"");
  const std::wstring folder = L"C:\\" + std::wstring(259 - 3 - 1 - 20, L'f');  // the path gets 259 characters
  EXPECT_EQ(MakeCrashDumpPath(folder, L"Tarvik", L"1.2").size(), 259u);
  EXPECT_EQ(MakeCrashDumpPath(folder + L"f", L"Tarvik", L"1.2"), L"") << "260 characters do not fit";
}

TEST(SystemInfo, VersionFlagsAndTheProcessRecord) {
  EXPECT_EQ(CurrentSystemInfo(), nullptr);
  {
    SystemInfo info;
    EXPECT_EQ(CurrentSystemInfo(), &info);
    EXPECT_TRUE(info.filled);
#if defined(__x86_64__)
    EXPECT_TRUE(info.mmx && info.sse && info.sse2) << "every x64 processor has them";
#endif
    const struct {
      std::uint32_t major, minor;
      bool w2000, xp, vista, w7;
    } cases[] = {
        {4, 0, false, false, false, false}, {5, 0, true, false, false, false}, {5, 1, true, true, false, false},
        {6, 0, true, true, true, false},    {6, 1, true, true, true, true},    {10, 0, true, true, true, true},
    };
    for (const auto& c : cases) {
      SetWindowsVersion(info, c.major, c.minor);
      EXPECT_EQ(info.windows2000OrLater, c.w2000) << c.major << "." << c.minor;
      EXPECT_EQ(info.windowsXpOrLater, c.xp) << c.major << "." << c.minor;
      EXPECT_EQ(info.windowsVistaOrLater, c.vista) << c.major << "." << c.minor;
      EXPECT_EQ(info.windows7OrLater, c.w7) << c.major << "." << c.minor;
    }
  }
  EXPECT_EQ(CurrentSystemInfo(), nullptr);
}

// A string table stand-in: copies as much of text as fits, as the system
// does, and counts the calls.
struct FakeStringTable {
  std::wstring text;
  int calls = 0;
  int operator()(wchar_t* buffer, int capacity) {
    ++calls;
    const int length = std::min<int>(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
    return length;
  }
};

TEST(ResourceString, LongTextsAreLoadedWhole) {
  for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{254}, std::size_t{255},
                             std::size_t{256}, std::size_t{700}}) {
    FakeStringTable table{std::wstring(length, L'x')};
    EXPECT_EQ(LoadGrowingString(std::ref(table)).size(), length);
  }
  FakeStringTable table{std::wstring(255, L'x')};
  LoadGrowingString(std::ref(table));
  EXPECT_EQ(table.calls, 2) << "255 characters may have been cut";
}

TEST(Font, RequestHeights) {
  EXPECT_EQ(FontRequestHeight({9, 0, 0, {}}, 96), -12);
  EXPECT_EQ(FontRequestHeight({12, 0, kFontSizeInPixels, {}}, 96), 12);
  EXPECT_EQ(FontRequestHeight({10, 0, kFontBold, {}}, 120), -16);
}

TEST(TempFolder, EndsWithASeparator) {
  std::wstring folder;
  ASSERT_TRUE(GetTempFolder(&folder));
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == L'\\' || folder.back() == L'/');
}

}  // namespace
