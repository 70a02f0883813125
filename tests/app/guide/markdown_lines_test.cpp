// The line rules of the guide's markdown, one table row per rule and edge.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/guide/markdown_lines.h"

namespace {

using MdKind = MarkdownKind;

// One expected element, compared field by field with what ParseMarkdownLines returns.
struct ExpectedLine {
  MdKind kind;
  // Number of hashes for a heading, nesting depth from 1 for a list item, 0 for paragraphs and
  // rules.
  int level;
  // Zero-based position of a list item among its siblings, counted for bullets as well as numbers;
  // 0 for other kinds.
  int number;
  std::wstring text;
};

struct LineRuleCase {
  // Also becomes the test's name once other characters turn into underscores, so it must stay
  // unique after that change.
  const char* name;
  std::wstring text;
  std::vector<ExpectedLine> lines;
};

// Rows that expect a rule end with "after", because rules at the end of the text are dropped and
// would leave nothing to compare. In the nesting row, "  1. d" returns from level 3 to level 2 and
// gets number 1, following b's 0. In the shallower-indent row, "* b" is left of the first item, so
// it stays at level 1 and counts from 0 again, and "* c" gets 1. A line of hashes alone yields no
// element but still ends the list before it.
const LineRuleCase kLineRuleCases[] = {
    {"heading levels", L"# One\n###### Six\n##   Spaced", {{MdKind::kHeading, 1, 0, L"One"}, {MdKind::kHeading, 6, 0, L"Six"},
                                                         {MdKind::kHeading, 2, 0, L"Spaced"}}},
    {"hashes glued to a word", L"####word", {{MdKind::kParagraph, 0, 0, L"####word"}}},
    {"seven hashes", L"####### word", {{MdKind::kParagraph, 0, 0, L"####### word"}}},
    {"only hashes add nothing", L"###   \n#", {}},
    {"three asterisks are a rule", L"***\nafter", {{MdKind::kRule, 0, 0, L""}, {MdKind::kParagraph, 0, 0, L"after"}}},
    {"spaced hyphens are a rule", L"- - -\nafter", {{MdKind::kRule, 0, 0, L""}, {MdKind::kParagraph, 0, 0, L"after"}}},
    {"underscores are a rule", L"  ____\nafter", {{MdKind::kRule, 0, 0, L""}, {MdKind::kParagraph, 0, 0, L"after"}}},
    {"two asterisks are text", L"**", {{MdKind::kParagraph, 0, 0, L"**"}}},
    {"mixed marks are text", L"-*-", {{MdKind::kParagraph, 0, 0, L"-*-"}}},
    {"asterisk bullet", L"*   word", {{MdKind::kBullet, 1, 0, L"word"}}},
    {"asterisk alone", L"* ", {{MdKind::kParagraph, 0, 0, L"*"}}},
    {"hyphen item is a paragraph", L"- word", {{MdKind::kParagraph, 0, 0, L"- word"}}},
    {"underscore item is a paragraph", L"_ word", {{MdKind::kParagraph, 0, 0, L"_ word"}}},
    {"numbers ignore their digits", L"1. one\n10. two\n3. three",
     {{MdKind::kNumbered, 1, 0, L"one"}, {MdKind::kNumbered, 1, 1, L"two"}, {MdKind::kNumbered, 1, 2, L"three"}}},
    {"number without a space", L"1.one\n2.", {{MdKind::kParagraph, 0, 0, L"1.one"}, {MdKind::kParagraph, 0, 0, L"2."}}},
    {"digits without a dot", L"12) x", {{MdKind::kParagraph, 0, 0, L"12) x"}}},
    {"indents nest and a return continues",
     L"1. a\n  1. b\n    * c\n  1. d",
     {{MdKind::kNumbered, 1, 0, L"a"}, {MdKind::kNumbered, 2, 0, L"b"}, {MdKind::kBullet, 3, 0, L"c"}, {MdKind::kNumbered, 2, 1, L"d"}}},
    {"a shallower indent than any opens no level", L"  * a\n* b\n* c",
     {{MdKind::kBullet, 1, 0, L"a"}, {MdKind::kBullet, 1, 0, L"b"}, {MdKind::kBullet, 1, 1, L"c"}}},
    {"a blank line starts the numbering again", L"1. a\n\n1. b", {{MdKind::kNumbered, 1, 0, L"a"}, {MdKind::kNumbered, 1, 0, L"b"}}},
    {"a paragraph starts the numbering again", L"1. a\ntext\n1. b",
     {{MdKind::kNumbered, 1, 0, L"a"}, {MdKind::kParagraph, 0, 0, L"text"}, {MdKind::kNumbered, 1, 0, L"b"}}},
    {"a line of hashes starts the numbering again", L"* a\n##\n* b", {{MdKind::kBullet, 1, 0, L"a"}, {MdKind::kBullet, 1, 0, L"b"}}},
    {"every line is its own paragraph", L"  one  \ntwo", {{MdKind::kParagraph, 0, 0, L"one"}, {MdKind::kParagraph, 0, 0, L"two"}}},
    {"tabs are no spaces", L"\t* a", {{MdKind::kParagraph, 0, 0, L"\t* a"}}},
    {"no inline markup", L"**bold** [link](#x) `code`", {{MdKind::kParagraph, 0, 0, L"**bold** [link](#x) `code`"}}},
    {"rules at the end are dropped", L"text\n***\n\n---\n", {{MdKind::kParagraph, 0, 0, L"text"}}},
    {"only rules leave nothing", L"***\n---", {}},
    {"empty text", L"", {}},
};

// Holds no state of its own; each table row runs as a separate test.
class MarkdownLineRules : public ::testing::TestWithParam<LineRuleCase> {};

TEST_P(MarkdownLineRules, GiveTheElements) {
  const LineRuleCase& c = GetParam();
  const std::vector<MarkdownElement> elements = ParseMarkdownLines(c.text);
  // Has to be an ASSERT: the loop indexes c.lines by the parsed count, so going on after a
  // mismatch could read past its end.
  ASSERT_EQ(elements.size(), c.lines.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Adds the element's index to a failure message, since the checks below don't show which
    // element they compare.
    SCOPED_TRACE(i);
    EXPECT_EQ(elements[i].kind, c.lines[i].kind);
    EXPECT_EQ(elements[i].level, c.lines[i].level);
    EXPECT_EQ(elements[i].number, c.lines[i].number);
    EXPECT_EQ(elements[i].text, c.lines[i].text);
  }
}

// Builds a readable test name per row, so a failure names its rule instead of a number: "heading
// levels" becomes heading_levels.
INSTANTIATE_TEST_SUITE_P(Table, MarkdownLineRules, ::testing::ValuesIn(kLineRuleCases),
                         [](const ::testing::TestParamInfo<LineRuleCase>& info) {
                           // GoogleTest accepts only ASCII letters, digits and underscores in
                           // parameter names, so spaces and other marks are replaced one for one.
                           // The cast matters because std::isalnum is undefined for negative char
                           // values.
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
                           return name;
                         });

}  // namespace
