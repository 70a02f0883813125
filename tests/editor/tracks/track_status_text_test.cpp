// Track status texts: the heading and the paragraphs for the status bit
// combinations and instance states that matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "editor/tracks/track_status_text.h"
#include "gui/hints/hint_bubble.h"
#include "model/arrangement/track_structure_builder.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Puts status bits into a track's derived data and checks the heading and paragraphs that come
// out. The fixture has a parent at level 0 and the described track below it, both without a
// device, so the table shows the texts for that plain case. A later test then adds devices and a
// preset and asks with the same bits again, because some texts depend on them. The last two tests
// cover a status that needs no bits and the way the text reaches the hint bubble.
class TrackStatusTextTest : public ArrangementTest {
 protected:
  TrackStatusTextTest() {
    parent = Add(0);
    track = Add(1);
    arrangement->RebuildTrackStructure(token);
  }
  // Writes the status word directly, so a case can use a combination of bits without an
  // arrangement that leads to it. Each call replaces the word of the call before.
  TrackStatus Describe(std::uint32_t status, InstanceSlotFlags slot = {}) {
    track->MutableDerived().warnings = status;
    return DescribeTrackStatus(*track, slot);
  }
  Track* parent;
  Track* track;
};

struct StatusCase {
  const char* what;
  std::uint32_t status;
  // The first flag stands for a plug-in that could not be loaded, the second for one that
  // performed an illegal action. Either adds its paragraph without any status bit.
  InstanceSlotFlags slot;
  const wchar_t* heading;
  std::vector<std::wstring> starts;  // the start of each paragraph
};

// Some bits suppress others, and the order of the paragraphs is not that of the bits. 0x3 has bits
// 0 and 1 set, but both paragraphs belong to bit 1, and the text of bit 0 is left out. 0x8000800
// has bits 11 and 27 set, and the text of the higher one comes first.
TEST_F(TrackStatusTextTest, HeadingAndParagraphsFollowTheStatusBits) {
  const StatusCase cases[] = {
      {"the preset editor warning alone", 0x800, {}, L"Warning:", {L"A preset must be assigned"}},
      {"the bounce warning comes first", 0x8000800, {}, L"Warning:",
       {L"The track is bounce enabled", L"A preset must be assigned"}},
      {"bit 1 hides bit 0", 0x3, {}, L"Error:",
       {L"The device mapping is disabled", L"Mappings belonging to the same device instance"}},
      {"bit 0 alone", 0x1, {}, L"Error:", {L"The device is active on a previous track."}},
      {"bit 8 hides bit 9", 0x300, {}, L"Error:", {L"The preset is not assigned to any device."}},
      {"bit 9 alone", 0x200, {}, L"Error:", {L"The preset must be placed on the parent track"}},
      {"a failed plug-in", 0, {true, false}, L"Error:", {L"The plugin could not be loaded."}},
      {"both plug-in failures", 0, {true, true}, L"Error:",
       {L"The plugin could not be loaded.", L"The plugin has performed an illegal action"}},
      {"parameters", 0x30000, {}, L"Error:",
       {L"The parameter is not assigned to any device.", L"The parameter is active on a previous track."}},
      {"no audio parent", 0x1000000, {}, L"Error:",
       {L"The track is configured to produce audio but there is no parent track device"}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackStatus text = Describe(c.status, c.slot);
    EXPECT_EQ(text.heading, c.heading);
    // Checked before the loop, both because the loop uses the index on `paragraphs` and because a
    // surplus paragraph would otherwise go unnoticed.
    ASSERT_EQ(text.paragraphs.size(), c.starts.size());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the paragraph begins with the expected words.
    for (std::size_t i = 0; i < c.starts.size(); ++i)
      EXPECT_EQ(text.paragraphs[i].rfind(c.starts[i], 0), 0u) << "paragraph " << i;
  }
}

TEST_F(TrackStatusTextTest, TextsDependOnTheTracksDevicesAndPreset) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* send = MakeObject<DeviceMap>();
  // The bus index makes this mapping a send, for which bit 1 has a text of its own instead of the
  // general one about a disabled device mapping.
  send->SetBusIndex(token, 2);
  send->EnableAudio(token);
  send->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  track->SetDeviceMap(token, send);
  EXPECT_EQ(Describe(0x2).paragraphs.front(),
            L"The bus send is disabled as it could cause feedback elsewhere in the signal chain.");
  // The table has bit 8 say that the preset is not assigned to any device. Now the track has one,
  // so the same bit speaks of a definition that does not match.
  EXPECT_EQ(Describe(0x100).paragraphs.front(),
            L"The preset does not belong to the device definition of the assigned device.");
  // A preset conflict is told by the preset's kind; nothing without a preset.
  EXPECT_TRUE(Describe(0x400).paragraphs.empty());
  auto* preset = MakeObject<Preset>(definition);
  preset->SetKind(token, preset_kind::kPluginProgram);
  track->SetPreset(token, preset);
  EXPECT_EQ(Describe(0x400).paragraphs.front().rfind(L"A program preset", 0), 0u);

  auto* processor = MakeObject<DeviceMap>();
  processor->EnableMidiOutput(token);
  // The parent now has a device, but one that plays MIDI. Bit 24 therefore no longer says that
  // there is no parent track device, but that the one there does not process audio.
  parent->SetDeviceMap(token, processor);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(Describe(0x1000000).paragraphs.front(),
            L"The track is configured to produce audio but the device on the parent track does not process audio.");
}

// A top-level track without a device plays nowhere and takes no effect:
// it says so, while a track inside it, one with a device and a parameter
// track have nothing to say.
TEST_F(TrackStatusTextTest, ATopLevelTrackWithoutADeviceSaysItHasNoOutput) {
  Track* automation = Add(0);
  automation->SetParameterTrack(token, true);
  auto* output = MakeObject<DeviceMap>();
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  Track* played = Add(0);
  played->SetDeviceMap(token, output);
  arrangement->RebuildTrackStructure(token);
  // The four tracks differ in one point each: `parent` is at the top without a device, `track`
  // lies inside it, `automation` is a parameter track and `played` has an audio output. Just the
  // first has something to report.
  const struct {
    const Track* track;
    bool noOutput;
  } cases[] = {{parent, true}, {track, false}, {automation, false}, {played, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track == parent ? "top level" : c.track == track ? "inside" : c.track == played ? "output"
                                                                                                    : "parameter");
    // HasTrackStatus and DescribeTrackStatus are asked with the same arguments and have to agree:
    // a status exists exactly where a paragraph is written.
    EXPECT_EQ(HasTrackStatus(*c.track, {}), c.noOutput);
    const TrackStatus text = DescribeTrackStatus(*c.track, {});
    EXPECT_EQ(text.paragraphs.size(), c.noOutput ? 1u : 0u);
    if (c.noOutput) {
      EXPECT_EQ(text.heading, L"Warning:");
      EXPECT_EQ(text.paragraphs[0].rfind(L"The track has no output", 0), 0u) << ToUtf8(text.paragraphs[0]);
    }
  }
}

TEST_F(TrackStatusTextTest, TheBubbleTakesTheHeadingThenEachParagraph) {
  HintBubble bubble;
  track->MutableDerived().warnings = 0x8000800;
  TrackStatusText(*track, {}, bubble, 1.5, {});
  // The two bits give two paragraphs, and the heading takes the first line, which makes three.
  ASSERT_EQ(bubble.Lines().size(), 3u);
  EXPECT_EQ(bubble.Lines()[0], L"Warning:");
  EXPECT_EQ(bubble.Lines()[1].rfind(L"The track is bounce enabled", 0), 0u);
}

}  // namespace
