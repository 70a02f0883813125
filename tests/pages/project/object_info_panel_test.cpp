// The info panel's rows for arrangements, sounds (against files that sox
// made, where it runs) and device mappings, the duration and layout texts,
// and the panel's binding, note button and attention pulse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "model/objects/model_settings.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/timeline/time_texts.h"
#include "pages/project/object_info_panel.h"
#include "pages/project/project_page_services.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::Owned;

// The value counts hundredths of a second, so 372345 is 3723.45 s, shown as 1 hour, 2 minutes and
// 3.45 seconds. Hours appear only when there are some, minutes are not padded, and zero still
// gives a full text.
TEST(ObjectInfoTextsTest, DurationsAndLayoutNames) {
  const struct {
    std::int64_t hundredths;
    const wchar_t* text;
  } durations[] = {{372345, L"1:02:03.45"}, {6500, L"1:05.00"}, {525, L"0:05.25"}, {0, L"0:00.00"}, {60000, L"10:00.00"}};
  for (const auto& c : durations) {
    wchar_t buffer[32];
    ASSERT_GE(FormatDuration(buffer, 32, c.hundredths), 0);
    EXPECT_EQ(std::wstring(buffer), c.text) << c.hundredths;
  }
  // A name needs the whole layout value to match. The last three cases fall back to the count in
  // the second argument: 0x3000000 has no low bits set, 0x1000004 has a different bit from Mono,
  // and 0 says nothing by itself. A count of one takes the singular.
  const struct {
    ChannelLayout layout;
    std::int32_t channels;
    const wchar_t* name;
  } layouts[] = {{0x1000000, 1, L"Mono"},          {0x2000003, 2, L"Stereo"},       {0x3000007, 3, L"LCR"},
                 {0x4000033, 4, L"Quad Surround"}, {0x600003f, 6, L"5.1 Surround"}, {0x80000ff, 8, L"7.1 Surround"},
                 {0x3000000, 3, L"3 channels"},    {0x1000004, 1, L"1 channel"},    {0, 2, L"2 channels"}};
  for (const auto& c : layouts) EXPECT_EQ(InfoLayoutName(c.layout, c.channels), c.name) << std::hex << c.layout;
}

class ObjectInfoTest : public tarvik_test::ModelTest {
 protected:
  // The project gets a file path here because the sound rows shorten paths that lie below the
  // project's folder.
  ObjectInfoTest() {
    InstallStandardSoundFormats();
    project->SetFilePath(token, L"C:\\Projects\\Song\\Song.tvk");
  }
  // Runs before the members are destroyed. Pending signals go out while the project still exists,
  // and the token is taken back if a derived fixture or a test let go of it, so the project is
  // destroyed with the token held.
  ~ObjectInfoTest() override {
    SignalQueue::DeliverPending();
    if (!token.IsHeld()) token.AcquireExclusive();
  }

  std::vector<ObjectInfoRow> Rows(DatabaseObject& object) { return DescribeObjectInfo(token, object); }
  // Returns the value of the first row with this caption. A missing row gives a text no real row
  // has, so a comparison fails with a readable message.
  static std::wstring Value(const std::vector<ObjectInfoRow>& rows, const wchar_t* caption) {
    for (const ObjectInfoRow& row : rows)
      if (row.caption == caption) return row.value;
    return L"(no row)";
  }

  // Hangs the new object under the project and names it. Tests keep the plain pointer for their
  // checks and need no Owned wrapper for it.
  template <class T>
  T* Add(T* object, const wchar_t* name) {
    object->AttachChild(token, *project, nullptr);
    object->SetName(token, name);
    return object;
  }

  SampleBlockCache cache;
  // Declared after the cache, so the project is destroyed first and the cache outlives it.
  Owned<Project> project{new Project()};
};

TEST_F(ObjectInfoTest, AnArrangementShowsItsLengthRateAndTracks) {
  auto* arrangement = Add(new Arrangement(token), L"Song");
  arrangement->SetSampleRate(token, 44100);
  // 65,000,000 microseconds are 65 seconds, which the length row shows as 1:05.00.
  arrangement->SetEndPosition(token, arrangement->FromMicroseconds(token, 65'000'000));
  arrangement->AddTrack(token, new Track(token), nullptr);
  arrangement->AddTrack(token, new Track(token), nullptr);
  // Comparing the whole vector also fixes the order of the rows and that there are no others.
  EXPECT_EQ(Rows(*arrangement), (std::vector<ObjectInfoRow>{
                                    {L"Length:", L"1:05.00"}, {L"Sample rate:", L"44100 Hz"}, {L"Tracks:", L"2"}}));

  // An arrangement never shows "0 Hz": one without a rate of its own has
  // the default one.
  arrangement->SetSampleRate(token, 0);
  EXPECT_EQ(Value(Rows(*arrangement), L"Sample rate:"), fmt::format(L"{} Hz", DefaultSampleRate()));
  // The case above sets a rate of zero explicitly; this arrangement never had its rate set. Both
  // must end at the default.
  auto* fresh = Add(new Arrangement(token), L"New");
  EXPECT_EQ(Value(Rows(*fresh), L"Sample rate:"), fmt::format(L"{} Hz", DefaultSampleRate()));
}

TEST_F(ObjectInfoTest, ASoundShowsWhereItsFileIs) {
  auto* sound = Add(new Sound(token), L"Take");
  EXPECT_EQ(Value(Rows(*sound), L"File:"), L"<Not saved>");
  // The project file lies in C:\Projects\Song, so that part becomes [Project] and the rest of the
  // path stays. The path on drive D below lies outside the folder and is shown whole.
  sound->SetFilePath(token, L"C:\\Projects\\Song\\Audio\\Take.wav");
  EXPECT_EQ(Value(Rows(*sound), L"File:"), L"[Project]\\Audio\\Take.wav");
  sound->SetFilePath(token, L"D:\\Samples\\Take.wav");
  EXPECT_EQ(Value(Rows(*sound), L"File:"), L"D:\\Samples\\Take.wav");
}

#ifndef _WIN32
// The sound files are made by sox and read back by soxi, so the expected rate and length come from
// a second reader and not from the code under test.
TEST_F(ObjectInfoTest, ASoundsFormatAndLengthMatchWhatSoxiReadsOfItsFile) {
  tarvik_test::TempFolder folder;
  const struct {
    const char* name;
    const char* format;  // sox's output options
    const wchar_t* text;
  } cases[] = {
      {"stereo24.wav", "-r 44100 -c 2 -b 24", L"44100 Hz, Stereo, 24-bit"},
      {"mono32f.wav", "-r 48000 -c 1 -b 32 -e floating-point", L"48000 Hz, Mono, 32-bit floating-point"},
      {"three.wav", "-r 22050 -c 3 -b 16", L"22050 Hz, 3 channels, 16-bit"},
      {"stereo16.aif", "-r 32000 -c 2 -b 16", L"32000 Hz, Stereo, 16-bit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.Path(FromUtf8(c.name));
    // The null input together with synth makes a 1.25 second tone without a source file, and -D
    // turns dither off. The format options stand before the output path because sox applies them
    // to the file that follows.
    const std::string command =
        std::string("sox -D -n ") + c.format + " '" + ToUtf8(path) + "' synth 1.25 sine 440 vol 0.5 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto* sound = Add(new Sound(token), L"Take");
    sound->SetFilePath(token, path);
    ASSERT_EQ(sound->LoadFile(token), kFileOk);
    const std::vector<ObjectInfoRow> rows = Rows(*sound);
    EXPECT_EQ(Value(rows, L"Format:"), c.text);
    const std::string rate = tarvik_test::SoxiAnswer(path, "-r");
    // The three extra characters are " Hz": for 44100 the first eight characters of the row are
    // compared.
    EXPECT_EQ(Value(rows, L"Format:").substr(0, rate.size() + 3), FromUtf8(rate + " Hz"));
    // soxi -D gives seconds; the panel shows them to the hundredth.
    const double seconds = std::atof(tarvik_test::SoxiAnswer(path, "-D").c_str());
    wchar_t expected[32];
    // The cast cuts off the fraction, so the small addition keeps a product just below a whole
    // number from losing a hundredth: 0.29 * 100 is 28.999... in a double and would become 28.
    FormatDuration(expected, 32, static_cast<std::int64_t>(seconds * 100 + 1e-6));
    EXPECT_EQ(Value(rows, L"Length:"), expected);
  }
}
#endif

TEST_F(ObjectInfoTest, DeviceMappingsShowTheirTypeChannelsAndMidi) {
  auto* definition = Add(new DeviceDefinition(), L"Definition");
  auto* global = Add(new DeviceMap(), L"Reverb");
  // A mapping with a device definition is described as global and carries an instance number; the
  // plugin further down has none and is described as an insert.
  global->SetDeviceDefinition(token, definition);
  global->SetPluginFile(token, L"C:\\Plugins\\Reverb.dll", 1234, 0);
  // The first channel counts from zero and is shown from one, so stereo at 0 reads 1-2.
  global->SetAudioInputChannels(token, channel_layout::kStereo, 0);
  global->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  EXPECT_EQ(Rows(*global), (std::vector<ObjectInfoRow>{{L"Type:", L"Global plugin effect, Instance #1"},
                                                        {L"File:", L"C:\\Plugins\\Reverb.dll"},
                                                        {L"Input:", L"Stereo (1-2)"},
                                                        {L"Output:", L"Stereo (1-2)"},
                                                        {L"MIDI input:", L"MIDI channel 1"}}));

  auto* insert = Add(new DeviceMap(), L"Synth");
  insert->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 99, 3);
  insert->SetInstrument(token, true);
  EXPECT_EQ(Value(Rows(*insert), L"Type:"), L"Insert plugin instrument");

  // Stereo starting at 2 covers channels 3 and 4, while mono at 4 is the single channel 5 and
  // needs no range.
  const struct {
    ChannelLayout layout;
    std::uint16_t first;
    const wchar_t* send;
  } buses[] = {{channel_layout::kStereo, 2, L"Stereo (3-4)"}, {channel_layout::kMono, 4, L"Mono (5)"}};
  for (const auto& c : buses) {
    auto* bus = Add(new DeviceMap(), L"Bus");
    // The bus index also counts from zero: 1 is shown as Instance #2.
    bus->SetBusIndex(token, 1);
    bus->SetAudioOutputChannels(token, c.layout, c.first);
    const std::vector<ObjectInfoRow> rows = Rows(*bus);
    EXPECT_EQ(Value(rows, L"Type:"), L"Mixer bus, Instance #2");
    EXPECT_EQ(Value(rows, L"Send:"), c.send);
    // A bus has just the type and send rows, without input or MIDI rows.
    EXPECT_EQ(rows.size(), 2u);
  }

  auto* keyboard = Add(new DeviceMap(), L"Keyboard");
  keyboard->SetMidiInputPort(token, L"USB Keys");
  // Channel 9 is shown as 10, and the port name follows it.
  keyboard->SetMidiInputFilter(token, true, 9, false);
  EXPECT_EQ(Rows(*keyboard), (std::vector<ObjectInfoRow>{{L"Type:", L"MIDI input"},
                                                          {L"MIDI input:", L"MIDI channel 10, USB Keys"}}));

  auto* external = Add(new DeviceMap(), L"Module");
  // For an external effect the MIDI input row is built from the output port and channel, with 2
  // shown as 3. The MIDI output row comes from the input filter: no single channel gives "All
  // channels", and the last flag adds "Thru to send".
  external->SetMidiOutputPort(token, L"Out A");
  external->SetMidiOutputChannel(token, 2);
  external->EnableMidiInput(token);
  external->SetMidiInputFilter(token, false, 0, true);
  EXPECT_EQ(Rows(*external), (std::vector<ObjectInfoRow>{{L"Type:", L"External effect"},
                                                          {L"MIDI input:", L"MIDI channel 3, Out A"},
                                                          {L"MIDI output:", L"All channels, Thru to send"}}));
  // The definition itself is no mapping and gets an empty list, not a placeholder row.
  EXPECT_TRUE(Rows(*definition).empty());
}

class ObjectInfoPanelTest : public ObjectInfoTest {
 protected:
  // The members are already built when this body runs, so env is filled first and the panel gets
  // its rectangle last.
  ObjectInfoPanelTest() {
    env.buttonSize = [] { return 21; };
    env.services = &services;
    panel.SetRect({0, 0, 300, 160});
  }
  // The panel is hidden with the token released, as in the other SetShown calls. The panel is then
  // destroyed before the base destructor delivers pending signals and takes the token back.
  ~ObjectInfoPanelTest() override {
    if (token.IsHeld()) token.Release();
    panel.SetShown(false);
  }
  // Expects the token held and returns with it held. It is released in between so that the queued
  // signals are delivered without it.
  void Bind(DatabaseObject* object, bool icon = true) {
    panel.SetObject(token, object, icon);
    token.Release();
    SignalQueue::DeliverPending();
    token.AcquireExclusive();
  }

  ProjectPageServices services;
  ProjectPageEnvironment env;
  ObjectInfoPanel panel{env};
};

TEST_F(ObjectInfoPanelTest, BindingShowsTheObjectAndFollowsItUntilItGoes) {
  auto* arrangement = Add(new Arrangement(token), L"Song");
  arrangement->SetSampleRate(token, 44100);
  token.Release();
  panel.SetShown(true);
  token.AcquireExclusive();
  Bind(arrangement);
  EXPECT_EQ(panel.NameLabel().text, L"Song");
  EXPECT_EQ(panel.ShownRows().size(), 3u);
  EXPECT_EQ(panel.StickieButton().Parent(), &panel);
  // The rows are laid out below the header, one under the other.
  EXPECT_EQ(panel.ShownRows()[1].value, L"44100 Hz");

  arrangement->SetName(token, L"Chorus");
  arrangement->SetSampleRate(token, 48000);
  // Binding the same object again must read its name and rows afresh, not keep those of the first
  // binding.
  Bind(arrangement, false);
  EXPECT_EQ(panel.NameLabel().text, L"Chorus");
  EXPECT_EQ(panel.ShownRows()[1].value, L"48000 Hz");

  // Nothing unbinds the panel here. Delivering the signals that follow the deletion must make it
  // drop the object, empty its rows and detach the label and the button.
  arrangement->Delete(token);
  token.Release();
  SignalQueue::DeliverPending();
  token.AcquireExclusive();
  EXPECT_EQ(panel.Object(), nullptr);
  EXPECT_TRUE(panel.ShownRows().empty());
  EXPECT_EQ(panel.NameLabel().Parent(), nullptr);
  EXPECT_EQ(panel.StickieButton().Parent(), nullptr);
}

TEST_F(ObjectInfoPanelTest, ANewProjectsNoteAsksForAttentionOnceAndAnEmptyNoteNever) {
  token.Release();
  panel.SetShown(true);
  token.AcquireExclusive();
  // The note is marked unseen but has no text yet, so showing the project starts no pulse and
  // leaves the mark set for later.
  project->SetNoteUnseen(true);
  Bind(project.get());
  EXPECT_FALSE(panel.StickieButton().toolHint.IsPulsing());
  EXPECT_TRUE(project->IsNoteUnseen());

  project->SetNote(token, L"Created on Friday");
  // Moving to no object first makes the next Bind a new showing of the project.
  Bind(nullptr);
  Bind(project.get());
  EXPECT_TRUE(panel.StickieButton().toolHint.IsPulsing());
  // The pulse uses up the unseen mark, which is why a note asks for attention only once.
  EXPECT_FALSE(project->IsNoteUnseen());
  EXPECT_EQ(panel.StickieButton().toolHint.hint.Lines(), std::vector<std::wstring>{L"Created on Friday"});

  project->SetNote(token, L"");
  Bind(project.get());
  token.Release();
  // Refresh is called without the token. Clearing the text must end the running pulse and leave
  // the hint without lines.
  panel.Refresh();
  token.AcquireExclusive();
  EXPECT_FALSE(panel.StickieButton().toolHint.IsPulsing());
  EXPECT_TRUE(panel.StickieButton().toolHint.hint.Lines().empty());
}

}  // namespace
