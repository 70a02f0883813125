#include "app/setup/default_setup_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "actions/timing/adjust_timing_settings.h"
#include "app/setup/setup_sequence.h"
#include "tests/app/setup/fake_editor_profile.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/app/setup/setup_record_set.h"

namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

// One section of a setup text, from its name line to its last line end.
std::string SectionOf(std::string_view text, std::string_view name) {
  const std::string head = "[" + std::string(name) + "]\r\n";
  const auto start = text.find(head);
  if (start == std::string_view::npos) return "(missing)";
  const auto end = text.find("\r\n\r\n[", start);
  return std::string(text.substr(start, end == std::string_view::npos ? text.size() - start : end + 2 - start));
}

TEST(DefaultSetupText, SizeLinesAndHash) {
  const std::string_view text = DefaultSetupText();
  EXPECT_EQ(text.size(), 31852u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1939);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1939);
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7F; }));
  EXPECT_EQ(Fnv1a(text), 0x29a9b7adbcd8c77fu);
}

class DefaultSetupTextTest : public tarvik_test::SetupFileTest {
 protected:
  tarvik_test::SetupRecordSet records_;
};

TEST_F(DefaultSetupTextTest, GivesTheTwelveProfilesInOrder) {
  auto setup = SetupWith(std::string(DefaultSetupText()));
  LoadSetupSections(*setup, records_.View(), {});
  std::vector<std::string> names;
  for (std::size_t i = 0; i < records_.profiles.Count(); ++i) names.push_back(tarvik_test::ProfileAt(records_.profiles, i).name);
  EXPECT_EQ(names, (std::vector<std::string>{"Tracks", "Editor", "Mixer", "Big Transport", "Timeline",
                                             "Shared Timeline", "Timeline", "Shared Timeline",
                                             "Timeline + Transport", "Timeline", "Shared Timeline", "Event List"}));
  EXPECT_EQ(records_.snapshots.count, 7);
  EXPECT_TRUE(records_.metronome.useAudio);
  EXPECT_TRUE(records_.metronome.rollBack);
}

TEST_F(DefaultSetupTextTest, SectionsComeBackByteForByte) {
  const std::string_view text = DefaultSetupText();
  auto setup = SetupWith(std::string(text));
  // The Adjust Timing dialog's section goes through its own loader and saver.
  AdjustTimingSettings timing;
  SetupLoadHooks load;
  load.editDialogs = [&](IniFile& file) { timing.Load(file); };
  LoadSetupSections(*setup, records_.View(), load);
  SetupSaveHooks save;
  save.editDialogs = [&](IniFile& file) { timing.Save(file); };
  const std::string saved = SavedText([&](IniFile& file) { SaveSetupSections(file, records_.View(), save); });
  for (const char* name :
       {"NewProject", "Interfaces", "Preferences", "RecentProjects", "ZoomSnapshots", "AdjustTiming1"})
    EXPECT_EQ(SectionOf(saved, name), SectionOf(text, name)) << name;
  // The metronome's writer also writes the (empty) click-sound folder.
  EXPECT_EQ(SectionOf(saved, "Metronome"), SectionOf(text, "Metronome") + "SoundFolder=\r\n");
}

}  // namespace
