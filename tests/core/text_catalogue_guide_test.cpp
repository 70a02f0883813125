#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/platform/native_file.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::uint32_t kAbout = 0x8000;        // "&About {}"
constexpr std::uint32_t kGuide = 0x8001;        // "Tarvik &Guide"
constexpr std::uint32_t kPlay = 0x100E1;        // toolbar.play
constexpr std::uint32_t kStop = 0x100E0;        // toolbar.stop
constexpr std::uint32_t kProjectWindow = 0x10000;
constexpr std::uint32_t kMatchResult = 16387;   // "{0} - {1}% match"

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override { catalogue.LoadDefaults(); }
  std::vector<std::wstring> Warnings() const { return catalogue.GuideWarnings(); }
  TextCatalogue catalogue;
};

TEST_F(GuideTest, HeadingMarkerSetsTextAndSectionDescription) {
  EXPECT_TRUE(catalogue.ApplyGuide(
      L"# Tarvik\n"
      L"## [](#cmd.tarvik.guide)   The \\*Guide\\*  \n"
      L"Read this first.\n"
      L"\n"
      L"#### Details stay in the section\n"
      L"More.\n"
      L"### Next section\n"
      L"Other text.\n"));
  EXPECT_EQ(catalogue.GetText(kGuide), L"The *Guide*");
  EXPECT_EQ(catalogue.GetDescription(kGuide), L"Read this first.\n\n#### Details stay in the section\nMore.");
  EXPECT_EQ(catalogue.GetHelpMarkdown(kGuide, false),
            L"## The *Guide*\n\nRead this first.\n\n#### Details stay in the section\nMore.");
}

TEST_F(GuideTest, LevelOneHeadingChangesTextOnly) {
  EXPECT_FALSE(catalogue.ApplyGuide(L"# [](#app.page) Main Window\nNot kept.\n"));
  EXPECT_EQ(catalogue.GetText(kProjectWindow), L"Main Window");
  EXPECT_EQ(catalogue.GetDescription(kProjectWindow), L"");
  EXPECT_EQ(Warnings(), std::vector<std::wstring>{L"Description below H1 header ignored for key: app.page"});
}

TEST_F(GuideTest, ItemMarkerSetsBoldTitleAndIndentedDescription) {
  EXPECT_TRUE(catalogue.ApplyGuide(
      L"Transport:\n"
      L"  - [](#toolbar.play)**Start Playing**: Starts playback\n"
      L"    from the cursor.\n"
      L"  - [](#toolbar.stop)**Halt:** Stops it.\n"
      L"  - not part of it\n"));
  EXPECT_EQ(catalogue.GetText(kPlay), L"Start Playing");
  EXPECT_EQ(catalogue.GetDescription(kPlay), L" Starts playback\n    from the cursor.");
  EXPECT_EQ(catalogue.GetText(kStop), L"Halt");
  EXPECT_EQ(catalogue.GetDescription(kStop), L" Stops it.");
  EXPECT_EQ(catalogue.GetHelpMarkdown(kPlay, false), L"#### Start Playing\n\n Starts playback\n    from the cursor.");
}

TEST_F(GuideTest, ItemWithoutColonOrBoldChangesLittle) {
  EXPECT_TRUE(catalogue.ApplyGuide(L"- [](#toolbar.play)**Go** no colon\n- [](#toolbar.stop) plain words\n"));
  EXPECT_EQ(catalogue.GetText(kPlay), L"Go");
  EXPECT_EQ(catalogue.GetDescription(kPlay), L"");
  EXPECT_EQ(catalogue.GetText(kStop), L"Stop");
}

TEST_F(GuideTest, TitlesMustKeepThePlaceholders) {
  EXPECT_FALSE(catalogue.ApplyGuide(
      L"## [](#cmd.tarvik.about) About\n"
      L"## [](#findscale.matchresult) {1}% fit for {0}\n"
      L"## [](#findscale.status) {0} notes {2} found\n"));
  EXPECT_EQ(catalogue.GetText(kAbout), L"&About {}");
  EXPECT_EQ(catalogue.GetText(kMatchResult), L"{1}% fit for {0}");
  EXPECT_EQ(Warnings(), (std::vector<std::wstring>{
                            L"Argument mismatch: &About {} -> About",
                            L"Incompatible arguments: Analyzed {0} note events and found {1} different notes per "
                            L"octave. -> {0} notes {2} found",
                        }));
}

TEST_F(GuideTest, EachProblemGivesItsWarning) {
  const std::wstring longKey(65, L'k');
  EXPECT_FALSE(catalogue.ApplyGuide(
      L"## [](#no.such.key) X\n"
      L"## [](#" + longKey + L") X\n"
      L"## [](#) ignored\n"
      L"## [](#toolbar.play) Play\nDescribed.\n"
      L"## [](#toolbar.play) Again\n"
      L"## [](#toolbar.stop) Stop\n"
      L"## [](#toolbar.stop) Halt\nDescribed.\n#\n"
      L"## [](#toolbar.loop open parenthesis\n"));
  EXPECT_EQ(Warnings(), (std::vector<std::wstring>{
                            L"Unrecognized key: no.such.key",
                            L"Key exceeded max length: " + longKey.substr(0, 64) + L"...",
                            L"Duplicate key: toolbar.play",
                            L"Key missing closing parenthesis: toolbar.lo...",
                        }));
  EXPECT_EQ(catalogue.GetText(kPlay), L"Play");
  // The first stop marker gave no description, so the second one counts.
  EXPECT_EQ(catalogue.GetText(kStop), L"Halt");
  EXPECT_EQ(catalogue.GetDescription(kStop), L"Described.");
}

TEST_F(GuideTest, HelpRemovesAcceleratorsAndMarkdown) {
  catalogue.ApplyGuide(L"## [](#cmd.tarvik.guide) Save && &Load\nSee \\[1] and [the list](#list), **now**.");
  EXPECT_EQ(catalogue.GetHelpMarkdown(kGuide, true), L"## Save & Load\n\nSee [1] and the list, now.");
  EXPECT_EQ(catalogue.GetHelpMarkdown(kGuide, false), L"## Save && &Load\n\nSee [1] and the list, now.");
  EXPECT_EQ(catalogue.GetHelpMarkdown(kStop, true), L"");      // no description
  EXPECT_EQ(catalogue.GetHelpMarkdown(2253, true), L"");       // no text
}

class GuideFileTest : public GuideTest {
 protected:
  std::wstring Write(const std::string& bytes) {
    const std::wstring path = folder.Path(L"tarvik-guide.md");
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    return path;
  }
  tarvik_test::TempFolder folder;
};

TEST_F(GuideFileTest, LoadsWithOrWithoutByteOrderMark) {
  for (const char* start : {"", "\xEF\xBB\xBF"}) {
    const std::wstring path = Write(std::string(start) + "## [](#toolbar.play) Abspielen\r\nStartet.\r\n");
    EXPECT_TRUE(catalogue.LoadGuide(path));
    EXPECT_EQ(catalogue.GetText(kPlay), L"Abspielen");
    EXPECT_EQ(catalogue.GetDescription(kPlay), L"Startet.\n");
  }
}

TEST_F(GuideFileTest, EachLoadStartsFromTheDefaults) {
  EXPECT_TRUE(catalogue.LoadGuide(Write("## [](#toolbar.play) First\nOne.\n")));
  EXPECT_TRUE(catalogue.LoadGuide(Write("## [](#toolbar.stop) Second\nTwo.\n")));
  EXPECT_EQ(catalogue.GetText(kPlay), L"Play");
  EXPECT_EQ(catalogue.GetDescription(kPlay), L"");
  EXPECT_EQ(catalogue.GetText(kStop), L"Second");

  // A guide that cannot be read leaves the defaults alone.
  EXPECT_FALSE(catalogue.LoadGuide(folder.Path(L"missing.md")));
  EXPECT_EQ(catalogue.GetText(kStop), L"Stop");
  EXPECT_EQ(catalogue.GetDescription(kStop), L"");
}

TEST_F(GuideFileTest, RefusesRelativePathsAndHugeFiles) {
  Write("## [](#toolbar.play) Never\nx\n");
  EXPECT_FALSE(catalogue.LoadGuide(L"tarvik-guide.md"));
  EXPECT_FALSE(catalogue.LoadGuide(L"Guide\\tarvik-guide.md"));

  NativeFileCalls calls = FileSystemCalls();
  calls.size = [](NativeFile, std::uint64_t* size) {
    *size = 0x4000000;
    return FileError::None;
  };
  ScopedFileSystemCalls hugeFiles(calls);
  EXPECT_FALSE(catalogue.LoadGuide(folder.Path(L"tarvik-guide.md")));
  EXPECT_EQ(catalogue.GetText(kPlay), L"Play");
}

}  // namespace
