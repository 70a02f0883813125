#include "core/catalogue/markdown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkdownText, StripMarkdownReadsPlainText) {
  struct Case {
    const wchar_t* markdown;
    const wchar_t* plain;
  };
  const Case cases[] = {
      {L"See [the mixer](#mixer) for levels.", L"See the mixer for levels."},
      {L"![Logo](logo.png) and [a](x) [b](y)", L"Logo and a b"},
      {L"\\[not a link] then [link](url)", L"[not a link] then link"},
      {L"[unfinished](link", L"[unfinished](link"},
      {L"**Bold** and __strong__ and *em* and _em_", L"Bold and strong and em and em"},
      {L"* bullet\n* second", L"* bullet\n* second"},
      {L"2 * 3 = 6", L"2 * 3 = 6"},
      {L"a \\*literal\\* star", L"a *literal* star"},
      {L"C:\\\\Music \\_x\\_ \\q", L"C:\\Music _x_ \\q"},
      {L"PluginDatabase_x64.tvk and snake__case", L"PluginDatabase_x64.tvk and snake__case"},
      {L"_lead_ and __strong__, then a_b_c", L"lead and strong, then a_b_c"},
      {L"a*b*c", L"abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMarkdown(c.markdown), c.plain) << "of: " << c.markdown;
}

TEST(MarkdownText, EscapesAreRemovedOnce) {
  EXPECT_EQ(RemoveMarkdownEscapes(L"\\\\\\*"), L"\\*");
  EXPECT_EQ(RemoveMarkdownEscapes(L"\\{0\\} \\a trailing\\"), L"{0} \\a trailing\\");
}

}  // namespace
