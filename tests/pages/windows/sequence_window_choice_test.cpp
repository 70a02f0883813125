/*
 * Checks how an editor window's profile is read from and written to a setup section, and which
 * open window an opener reuses. Reading has three outcomes: no usable number, a number outside the
 * list, or a profile of the list. The fixture's three profiles make 0 to 2 the valid numbers, and
 * the tests compare profiles by address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "editor/profiles/editor_profile.h"
#include "pages/windows/sequence_window_choice.h"

namespace {

class SequenceWindowChoiceTest : public ::testing::Test {
 protected:
  SequenceWindowChoiceTest() {
    for (int i = 0; i < 3; ++i) profiles.Append();
  }
  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
};

TEST_F(SequenceWindowChoiceTest, AProfileNumberPastEitherEndMeansNoProfile) {
  struct Case {
    const char* value;  // none: the key is missing
    std::optional<int> profile;  // -1: no profile
  } cases[] = {
      {nullptr, std::nullopt}, {"x", std::nullopt}, {"0", 0}, {"2", 2},
      {"3", -1},               {"-1", -1},          {"-7", -1},
  };
  for (const Case& c : cases) {
    IniFile setup(L"");
    if (c.value != nullptr) setup.SetValue("Window1", "ProfileNo", c.value);
    const std::optional<EditorProfile*> read = ReadProfileNumber(setup, "Window1", profiles);
    // This must stop the test on a mismatch, since the lines below dereference both optionals. An
    // empty optional means that no number was read; a null pointer inside it means that the number
    // names no profile.
    ASSERT_EQ(read.has_value(), c.profile.has_value()) << (c.value ? c.value : "missing");
    if (!read) continue;
    EXPECT_EQ(*read, *c.profile < 0 ? nullptr : &profiles.At(static_cast<std::size_t>(*c.profile))) << c.value;
  }
}

TEST_F(SequenceWindowChoiceTest, ProfileNumbersAreWrittenOnlyForListedProfiles) {
  IniFile setup(L"");
  EditorProfile stranger;
  WriteProfileNumber(setup, "Window1", profiles, &stranger);
  WriteProfileNumber(setup, "Window1", profiles, nullptr);
  EXPECT_FALSE(setup.GetValue("Window1", "ProfileNo").has_value());
  WriteProfileNumber(setup, "Window1", profiles, &profiles.At(1));
  EXPECT_EQ(setup.GetValue("Window1", "ProfileNo"), "1");
}

// The wanted profile is b and the results are indices into windows. For {a, c} with 0 excepted no
// window has b, so the first one left is 1; for {a} with 0 excepted none is left, which gives -1.
TEST_F(SequenceWindowChoiceTest, AnOpenerReusesTheWindowWithTheProfileElseTheFirstNotExcepted) {
  const EditorProfile* a = &profiles.At(0);
  const EditorProfile* b = &profiles.At(1);
  const EditorProfile* c = &profiles.At(2);
  struct Case {
    std::vector<const EditorProfile*> windows;
    int except;
    int expected;
  } cases[] = {
      {{}, -1, -1},         {{a, b}, -1, 1},    {{a, b}, 1, 1},  // the excepted one when it has the profile
      {{a, c}, -1, 0},      {{a, c}, 0, 1},     {{a}, 0, -1},
  };
  for (const Case& k : cases) EXPECT_EQ(PickEditorWindow(k.windows, k.except, b), k.expected) << k.except;
}

}  // namespace
