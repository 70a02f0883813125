// The program's own guide file: it reads without a warning, has the pages
// the guide view looks up for what the program shows today, and those pages
// come out of the markdown reader with their headings and lists, file
// names with underscores intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/guide/markdown_lines.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/text/utf8.h"

namespace {

std::wstring ProgramGuidePath() {
  std::wstring path = FromUtf8(TARVIK_GUIDE_SOURCE);
#ifdef _WIN32
  // The source tree as Wine's drive of the root.
  std::replace(path.begin(), path.end(), L'/', L'\\');
  path = L"Z:" + path;
#endif
  return path;
}

TEST(ProgramGuideFile, ReadsCleanlyWithThePagesTheViewLooksUp) {
  TextCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadGuide(ProgramGuidePath())) << "warnings: " << catalogue.GuideWarnings().size();
  EXPECT_TRUE(catalogue.HasGuide());
  for (std::uint32_t id :
       {text_id::help_page, text_id::help_lock, text_id::app_helptab, text_id::app_page, text_id::dialog_appexit,
        text_id::dialog_loadplugins, text_id::dialog_importpluginsprogress, text_id::dialog_interfaces,
        text_id::dialog_interfaces_audio, text_id::dialog_interfaces_midi, text_id::dialog_preferences_plugins,
        text_id::title_folderdialog_projectroot, text_id::title_filedialog_loadguide, text_id::toolbar_record,
        text_id::track_recordarm, text_id::track_bypassinput, text_id::cmd_track_assigninput}) {
    SCOPED_TRACE(id);
    const std::vector<MarkdownElement> page = ParseMarkdownLines(catalogue.GetHelpMarkdown(id, true));
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page[0].kind, MarkdownKind::kHeading);
    EXPECT_EQ(page[0].level, 2);
  }
  EXPECT_EQ(catalogue.GetText(text_id::app_helptab), L"Help") << "the help window's title";
  // The scan's page names its files with their underscores.
  const std::wstring scan = catalogue.GetHelpMarkdown(text_id::dialog_importpluginsprogress, true);
  for (const wchar_t* file : {L"PluginDatabase_x64.tvk", L"PluginQuarantine_x64.txt", L"PluginScanLog_x64.txt"})
    EXPECT_NE(scan.find(file), std::wstring::npos) << ToUtf8(file);
  // The recording pages keep the names the program gives those parts.
  for (const auto& [id, name] : {std::pair{text_id::toolbar_record, L"Record"}, std::pair{text_id::track_recordarm, L"Record Arm"},
                                 std::pair{text_id::track_bypassinput, L"Bypass Input Map"},
                                 std::pair{text_id::cmd_track_assigninput, L"Assign/Move to Track"}})
    EXPECT_EQ(catalogue.GetText(id), name);

  // The page of the help view: its numbered rules, and no line of markup
  // left over.
  const std::vector<MarkdownElement> help = ParseMarkdownLines(catalogue.GetHelpMarkdown(text_id::help_page, true));
  EXPECT_EQ(std::count_if(help.begin(), help.end(), [](const MarkdownElement& e) { return e.kind == MarkdownKind::kNumbered; }), 3);
  // The main window's page keeps its sub-headings and the folder list.
  const std::vector<MarkdownElement> main = ParseMarkdownLines(catalogue.GetHelpMarkdown(text_id::app_page, true));
  EXPECT_GE(std::count_if(main.begin(), main.end(), [](const MarkdownElement& e) { return e.kind == MarkdownKind::kHeading && e.level == 4; }), 4);
  EXPECT_TRUE(std::any_of(main.begin(), main.end(), [](const MarkdownElement& e) {
    return e.kind == MarkdownKind::kBullet && e.level == 2 && e.text.find(L"Color Themes") != std::wstring::npos;
  }));
}

}  // namespace
