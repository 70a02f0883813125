/*
 * Exercises a track's setters and what depends on them: clamped mixer values, properties that
 * exclude each other, signals, watched device maps, note maps, copies and the search for parameter
 * lanes. The fixture adds one track at level 0 to an arrangement, and a typical test calls setters
 * with the lock token and then reads the values back, counts signals with a probe or looks into
 * the engine's queue. Pan text and the note map also have tests that need no track.
 */
#include "model/tracks/track.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/playback/playback_engine.h"
#include "model/tracks/pan_text.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class TrackTest : public ArrangementTest {
 protected:
  Track* track = Add(0);
};

TEST_F(TrackTest, SettersClampLevelsGainSendAndPan) {
  // Values out of range are moved to the nearest limit and not refused: 0 to 63 for the level, at
  // most 1200 for gain, at least -4800 for send and -100 to 100 for pan.
  track->SetLevel(token, 70);
  EXPECT_EQ(track->GetLevel(), 63);
  track->SetLevel(token, -3);
  EXPECT_EQ(track->GetLevel(), 0);
  track->SetGain(token, 2000);
  EXPECT_EQ(track->GetGain(), 1200);
  track->SetSend(token, -9999);
  EXPECT_EQ(track->GetSend(), -4800);
  track->SetPan(token, -120);
  EXPECT_EQ(track->GetPan(), -100);
}

TEST_F(TrackTest, FaderControlsClampPanLikeSetPan) {
  // The last three arguments are gain, send and pan. 127 and -128 are the ends of a signed byte
  // and lie outside the pan range.
  track->SetFaderControls(token, true, true, 5000, -6000, 127);
  EXPECT_EQ(track->GetGain(), 1200);
  EXPECT_EQ(track->GetSend(), -4800);
  EXPECT_EQ(track->GetPan(), 100);
  track->SetFaderControls(token, true, true, 0, 0, -128);
  EXPECT_EQ(track->GetPan(), -100);
}

TEST_F(TrackTest, SettersEmitOnlyOnChangeAndMarkTheArrangement) {
  // Clears the mark left by the setup, so the later check proves that SetName set it.
  arrangement->MarkModified(token, false);
  SignalProbe changed(track->Changed), named(track->NameChanged);
  track->SetName(token, L"Bass");
  track->SetName(token, L"Bass");
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(named.count, 1);
  EXPECT_TRUE(arrangement->IsModified());
  // A height change goes to the arrangement's layout signal and leaves Changed alone.
  track->SetHeight(token, 100.0f);
  EXPECT_EQ(changed.count, 1);
  SignalProbe layout(arrangement->TrackLayoutChanged);
  track->SetHeight(token, 60.0f);
  EXPECT_EQ(layout.count, 1);
  track->SetLaneMinimized(token, true);
  track->SetHeight(token, 40.0f);
  EXPECT_EQ(layout.count, 2);  // the minimize itself; the height while minimized is silent
}

TEST_F(TrackTest, ProcessingChangesReachTheChangedSignal) {
  SignalProbe changed(track->Changed), processing(track->ProcessingChanged);
  track->SetMeters(token, true, false);
  EXPECT_EQ(processing.count, 1);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(TrackTest, SoloAutomaticSoloAndMuteExcludeEachOther) {
  track->SetSolo(token, true);
  // The later of the two wins: mute clears solo, and solo in turn clears automatic solo further
  // down.
  track->SetMute(token, true);
  EXPECT_FALSE(track->Properties().solo);
  EXPECT_TRUE(track->Properties().mute);
  track->SetMute(token, false);
  EXPECT_FALSE(track->Properties().solo);  // not restored
  track->SetAutomaticSolo(token, true);
  track->SetSolo(token, true);
  EXPECT_FALSE(track->Properties().automaticSolo);
  EXPECT_TRUE(track->Properties().solo);
}

TEST_F(TrackTest, LaneStatesClearEachOther) {
  // Collapsed, lane hidden and children hidden are kept exclusive: setting one clears the one set
  // before.
  track->SetChildTracksCollapsed(token, true);
  track->SetLaneHidden(token, true);
  EXPECT_FALSE(track->Properties().childTracksCollapsed);
  EXPECT_TRUE(track->IsLaneHidden());
  track->SetChildTracksHidden(token, true);
  EXPECT_FALSE(track->IsLaneHidden());
  EXPECT_TRUE(track->Properties().childTracksHidden);
  track->SetChildTracksCollapsed(token, true);
  EXPECT_FALSE(track->Properties().childTracksHidden);
}

TEST_F(TrackTest, BounceOffClearsPlaybackAndRecord) {
  track->SetBounceEnabled(token, true);
  track->SetBouncePlayback(token, true);
  track->SetBounceRecord(token, true);
  // Playback and record mean nothing without bounce, so they must not come back when it is
  // switched on again.
  track->SetBounceEnabled(token, false);
  EXPECT_FALSE(track->Properties().bouncePlayback);
  EXPECT_FALSE(track->Properties().bounceRecord);
}

TEST_F(TrackTest, MixerUpdatesReachTheEngineWhenTheControlIsOn) {
  PlaybackEngine engine;
  EngineLink::SetInstance(&engine);
  // The fader controls are still off, so the new gain is stored but nothing is sent to the engine.
  track->SetGain(token, 100);
  EXPECT_EQ(engine.Queue().QueuedCount(), 0u);
  track->SetFaderControls(token, true, false, 100, -4800, 0);
  track->SetGain(token, 200);
  ASSERT_EQ(engine.Queue().QueuedCount(), 1u);  // one update for any number of changes
  EXPECT_EQ(engine.Queue().Queued().First()->kind, EngineCommandKind::ApplyMixerLevels);
  // The link is global and the engine is local to this test, so the link has to be cleared before
  // the engine is destroyed.
  EngineLink::SetInstance(nullptr);
}

TEST_F(TrackTest, MappingsAreWatchedAndClearBypassWhenRemoved) {
  DeviceMap* map = MakeObject<DeviceMap>();
  map->SetName(token, L"Synth");
  SignalProbe routing(arrangement->TrackRoutingChanged);
  track->SetDeviceMap(token, map);
  track->SetDeviceMapBypass(token, true);
  // Of the two calls above, only one is signalled as a change of routing.
  EXPECT_EQ(routing.count, 1);
  EXPECT_EQ(track->FindDeviceMap(), map);
  track->SetUseDeviceName(token, true);
  EXPECT_EQ(track->GetDisplayName(), L"Synth");
  track->SetDeviceMap(token, nullptr);
  // The bypass belongs to the map that was removed and must not carry over to the next one.
  EXPECT_FALSE(track->Properties().deviceMapBypass);
  track->SetDeviceMap(token, map);
  // The track watches the map and drops its pointer when the map is deleted; otherwise the pointer
  // would dangle.
  map->Delete(token);
  EXPECT_EQ(track->GetDeviceMap(), nullptr);
}

TEST_F(TrackTest, ParameterMakesAParameterTrack) {
  Parameter* parameter = MakeObject<Parameter>();
  track->SetParameter(token, parameter);
  EXPECT_TRUE(track->IsParameterTrack());
}

TEST(PanTextTest, FormatsAndParses) {
  // The centre and both ends are bare letters; other values get two digits, so -5 becomes L05.
  const struct {
    int pan;
    const wchar_t* text;
  } formats[] = {{0, L"C"}, {-100, L"L"}, {100, L"R"}, {-5, L"L05"}, {42, L"R42"}};
  for (const auto& c : formats) EXPECT_EQ(FormatPan(c.pan), c.text) << c.pan;
  // The letter may stand on either side of the number, in either case. A side without a number
  // means fully that way, too large a number is clamped, and of two numbers the last one counts.
  const struct {
    const wchar_t* text;
    int pan;
  } parses[] = {{L"L", -100}, {L"L30", -30}, {L"30L", -30}, {L"R150", 100}, {L"C", 0},
                {L"L0", 0},   {L"-", -100},  {L"+5", 5},    {L"r7", 7},     {L"12 40", 40}};
  for (const auto& c : parses) EXPECT_EQ(ParsePan(c.text), c.pan) << std::wstring(c.text).size();
}

TEST_F(TrackTest, EnabledNotesNumberRowsFromTheTop) {
  track->SetEnabledNotes(token, NoteSet::Of({36, 38}));
  // Taken once and read again after the second SetEnabledNotes, so the track must update its note
  // map in place and not replace it.
  const NoteMap& map = *track->GetNoteMap();
  EXPECT_EQ(map.RowCount(), 2);
  // Rows count down from the highest enabled note: 38 is row 0 and 36 is row 1.
  EXPECT_EQ(map.RowOf(38), 0);
  EXPECT_EQ(map.RowOf(36), 1);
  EXPECT_EQ(map.RowOf(37), NoteMap::kNoRow);
  EXPECT_EQ(map.RowOf(127), NoteMap::kNoRow);
  track->SetEnabledNotes(token, NoteSet::All());
  EXPECT_EQ(map.RowCount(), 128);
  // With all notes enabled the row follows from the note number, so no table is kept.
  EXPECT_FALSE(map.HasRowTable());
}

TEST_F(TrackTest, SoloAndMutedNotesStayDisjointAndEnabled) {
  SignalProbe noteMap(track->NoteMapChanged);
  track->SetSoloNotes(token, NoteSet::Of({36, 40}));
  // Muting 40 takes it out of the solo set {36, 40} and leaves {36}. Enabling only 36 and 40 then
  // drops 42 from the muted set and leaves {40}. Each of the three setters signals once.
  track->SetMutedNotes(token, NoteSet::Of({40, 42}));
  EXPECT_EQ(track->GetNoteMap()->SoloNotes(), NoteSet::Of({36}));
  track->SetEnabledNotes(token, NoteSet::Of({36, 40}));
  EXPECT_EQ(track->GetNoteMap()->MutedNotes(), NoteSet::Of({40}));
  EXPECT_EQ(noteMap.count, 3);
}

TEST(NoteMapTest, EntriesAreCountedAndDiscardedWhenEmpty) {
  NoteMap map;
  // -1 with an empty name says nothing about the note, so there is nothing to store. The return
  // value tells whether the map changed.
  EXPECT_FALSE(map.SetEntry(36, -1, L""));
  EXPECT_TRUE(map.SetEntry(36, 35, L"Kick"));
  EXPECT_FALSE(map.SetEntry(36, 35, L"Kick"));
  EXPECT_TRUE(map.SetEntry(38, -1, L"Snare"));
  EXPECT_EQ(map.EntryCount(), 2);
  EXPECT_TRUE(map.SetEntry(36, -1, L""));
  EXPECT_TRUE(map.SetEntry(38, -1, L""));
  EXPECT_EQ(map.EntryCount(), 0);
  EXPECT_EQ(map.Entry(36), nullptr);
}

TEST_F(TrackTest, CopyKeepsPropertiesAndStartsFresh) {
  DeviceMap* map = MakeObject<DeviceMap>();
  track->SetName(token, L"Lead");
  track->SetDeviceMap(token, map);
  track->SetEnabledNotes(token, NoteSet::Of({60}));
  // The copy points to the same device map but gets its own note map, so later edits to its rows
  // leave the first track alone. It has a new id, no arrangement and no events.
  Track copy(token, *track);
  EXPECT_NE(copy.GetId(), track->GetId());
  EXPECT_EQ(copy.GetArrangement(), nullptr);
  EXPECT_EQ(copy.FirstEvent(), nullptr);
  EXPECT_EQ(copy.GetName(), L"Lead");
  EXPECT_EQ(copy.GetDeviceMap(), map);
  ASSERT_NE(copy.GetNoteMap(), nullptr);
  EXPECT_NE(copy.GetNoteMap(), track->GetNoteMap());
  EXPECT_EQ(copy.GetNoteMap()->RowOf(60), 0);
}

TEST_F(TrackTest, DefaultNamesCountChainMembers) {
  Track* composite = Add(0);
  composite->SetCompositeTrack(token, true);
  EXPECT_EQ(Track::MakeDefaultName(*composite), L"Take");
  // The fixture's track and the composite make two, so the next default number is 3.
  EXPECT_EQ(Track::MakeDefaultName(arrangement->MasterTrack()), L"Track 3");
}

TEST_F(TrackTest, TheNextParameterTrackStaysInTheSubtreeAndPassesOverTracksWithADevice) {
  // track(0): lane(1), audio(1) with its lane(2), group(1) with a lane(2),
  // lane(1); then a lane at level 0 outside.
  const auto lane = [&](int level) {
    Track* t = Add(level);
    t->SetParameterTrack(token, true);
    return t;
  };
  Track* first = lane(1);
  Track* audio = Add(1);
  // Makes this track count as having a device, unlike the plain group below, so the search passes
  // over its lane.
  audio->SetMeters(token, true, false);
  lane(2);
  Add(1);
  Track* nested = lane(2);
  Track* last = lane(1);
  lane(0);
  // The search walks the derived tree, so parents must be current before it starts.
  arrangement->RebuildTrackStructure(token);
  // Each step continues from the lane found last: the audio track's lane is left out, the group's
  // is found, and the search ends with null before the lane at level 0.
  const std::pair<const Track*, Track*> steps[] = {
      {track, first}, {first, nested}, {nested, last}, {last, nullptr}};
  for (const auto& [after, next] : steps) EXPECT_EQ(track->FindNextParameterTrack(after), next) << after->GetIndex();
}

}  // namespace
