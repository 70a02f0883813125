/*
 * Single properties of events and tracks are edited: markers, tempo, parameter values, names,
 * fades, track assignment, composite takes and tags. Each test builds an action around existing
 * objects, performs it and compares the fields before and after undo. Besides the edited field,
 * they check what hangs on it, such as the tempo map, the event lists of the tracks and the use
 * count of a sound. Text that was null before an edit has to be null again after undo.
 */
#include <gtest/gtest.h>

#include "actions/events/delete_events_action.h"
#include "actions/properties/edit_track_tags_action.h"
#include "actions/properties/event_placement_actions.h"
#include "actions/properties/event_property_actions.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using PropertyTest = ActionTest;

TEST_F(PropertyTest, SegmentMarkerBecomesCueAndBack) {
  MarkerEvent* marker = Marker(0, 500);
  Perform(std::make_unique<EditMarkerAction>(marker, L"Verse", false));
  EXPECT_EQ(marker->length, 0);
  // The low two bits of the flags hold the marker's kind: 0x01 for a segment, 0 for a cue. Turning
  // it into a cue also drops the length, so undo must restore both.
  EXPECT_EQ(marker->flags & 0x03, 0);
  EXPECT_STREQ(marker->text, L"Verse");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(marker->length, 500);
  EXPECT_EQ(marker->flags & 0x03, 0x01);
  EXPECT_EQ(marker->text, nullptr);
}

TEST_F(PropertyTest, TempoEditStoresTheExponentAndUpdatesTheMap) {
  // The exponent is the power of two, rounded down for other values: 8 gives 3, and 6 gives 2 like
  // 4 does.
  for (auto [denominator, exponent] : {std::pair{8, 3}, std::pair{4, 2}, std::pair{6, 2}, std::pair{1, 0}})
    EXPECT_EQ(DenominatorExponent(static_cast<std::uint8_t>(denominator)), exponent);
  auto* tempo = CreateEventOf<TempoEvent>();
  tempo->Set(0, 4, 4, 1200000);
  Put(tempo);
  Perform(std::make_unique<EditTempoAction>(tempo, 6, 8, 900000, 2, 0x0AB5, L"Major"));
  EXPECT_EQ(tempo->Denominator(), 8u);
  // A whole note is 65536 units, so a 6/8 bar is 6 * 65536 / 8 = 49152. Reading it from the tempo
  // map shows that the map was rebuilt after the edit.
  EXPECT_EQ(arrangement->GetTempoMap().Signatures().front().barLength, 6u * 65536 / 8);
  EXPECT_STREQ(tempo->text, L"Major");
  ASSERT_TRUE(Undo());
  // Back in 4/4 a bar is one whole note, so the map has to follow the undo as well.
  EXPECT_EQ(arrangement->GetTempoMap().Signatures().front().barLength, 65536u);
  EXPECT_EQ(tempo->scaleNotes, -1);
}

TEST_F(PropertyTest, ParameterValueAndSoundEventName) {
  auto* param = CreateEventOf<ParamEvent>();
  param->Set(0, 5, nullptr, tracks[0]);
  Put(param);
  auto edit = std::make_unique<EditParameterEventAction>(param);
  // The action is built for the event alone and gets its new value afterwards, before it is
  // performed.
  edit->SetNewValue(77);
  Perform(std::move(edit));
  EXPECT_EQ(param->value, 77);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(param->value, 5);
  SoundEvent* sound = SoundOn(0, 100, nullptr, tracks[0]);
  Perform(std::make_unique<EditSoundEventNameAction>(sound, L"Take 2"));
  EXPECT_STREQ(sound->name, L"Take 2");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(sound->name, nullptr);
}

TEST_F(PropertyTest, CrossfadeCurvesMirrorForTheOutgoingEvent) {
  SoundEvent* out = SoundOn(0, 100, nullptr, tracks[0]);
  SoundEvent* in = SoundOn(50, 100, nullptr, tracks[0]);
  // Fields outside the edited curves are given values of their own, so that a change to them would
  // show up in the comparison below.
  out->gain = -300;
  out->fadeInCurve[0] = 9;
  in->fadeOut = 44;
  const SoundEventFade outBefore = SoundEventFade::Of(*out);
  const SoundEventFade inBefore = SoundEventFade::Of(*in);
  Perform(std::make_unique<EditCrossfadeCurvesAction>(out, in, 20, 80));
  // The incoming event takes 20 and 80 as given, and the outgoing one takes them swapped.
  EXPECT_EQ(out->fadeOutCurve[0], 80);
  EXPECT_EQ(out->fadeOutCurve[1], 20);
  EXPECT_EQ(in->fadeInCurve[0], 20);
  EXPECT_EQ(in->fadeInCurve[1], 80);
  // The expected state is the snapshot with just the two curve points replaced, so the comparison
  // covers the other fade fields too.
  SoundEventFade expectOut = outBefore;
  expectOut.fadeOutCurve[0] = 80;
  expectOut.fadeOutCurve[1] = 20;
  EXPECT_TRUE(SoundEventFade::Of(*out) == expectOut);  // nothing else moved
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(SoundEventFade::Of(*out) == outBefore);
  EXPECT_TRUE(SoundEventFade::Of(*in) == inBefore);
  auto* curve = Perform(EditSoundEventFadeAction::FadeOutCurve(out, 5, 6));
  EXPECT_EQ(curve->GetName(), L"Edit fade-out curve");
  // Editing the fade-out curve alone writes the points in the order given, without the swap of a
  // crossfade.
  EXPECT_EQ(out->fadeOutCurve[1], 6);
}

TEST_F(PropertyTest, MoveToTrackKeepsThePlaceAmongEqualPositions) {
  auto* source = NewChild<Sequence>();
  SourceEvent* a = Seq(0, 10, source, tracks[0]);
  SourceEvent* b = Seq(0, 10, source, tracks[0]);
  SourceEvent* c = Seq(0, 10, source, tracks[1]);
  // All three events share position 0, so only their order in the arrangement tells them apart.
  // Changing the track must not move the event behind its equals.
  Perform(std::make_unique<MoveEventToTrackAction>(a, tracks[1]));
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b, c}));
  // The event is also in the list of its track, which has to change along with the track pointer.
  EXPECT_EQ(tracks[1]->events.Count(), 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->track, tracks[0]);
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b, c}));
  EXPECT_EQ(tracks[0]->events.Count(), 2);
}

TEST_F(PropertyTest, CompositeTakeFindsARestoredSoundById) {
  auto* first = NewChild<TestSound>();
  auto* take = NewChild<TestSound>();
  SoundEvent* composite = SoundOn(0, 100, first, tracks[0]);
  SoundEvent* takeEvent = SoundOn(0, 100, take, tracks[1]);
  // The action is built while the take's sound is in the tree but performed only after the sound
  // has left and returned, so its reference must still lead to the sound then.
  auto owned = std::make_unique<SetCompositeTakeAction>(composite, take, 25, L"Take");
  // The take's sound leaves the tree with its only event and comes back.
  Perform(DeleteEventsAction::FromEvent(takeEvent));
  EXPECT_EQ(take->GetParent(), nullptr);
  ASSERT_TRUE(Undo());
  arrangement->History().Clear();
  Perform(std::move(owned));
  EXPECT_EQ(composite->Source(), take);
  EXPECT_EQ(composite->sourceOffset, 25);
  // One use is the take's own event, the other the composite that now plays the same sound.
  EXPECT_EQ(take->GetUseCount(), 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(composite->Source(), first);
  EXPECT_EQ(composite->name, nullptr);
}

TEST_F(PropertyTest, TrackTagsWithoutDefinitionsChangeOnlyMasks) {
  arrangement->SetTagCount(token, 2);
  auto action = std::make_unique<EditTrackTagsAction>();
  // Each bit stands for one tag: 0x3 gives the first track both tags, 0x1 gives the second only
  // the first one.
  action->AddTrack(tracks[0], 0x3);
  action->AddTrack(tracks[1], 0x1);
  Perform(std::move(action));
  EXPECT_EQ(tracks[0]->Properties().tags, 0x3u);
  EXPECT_EQ(tracks[1]->Properties().tags, 0x1u);
  EXPECT_EQ(arrangement->GetTagCount(), 2);
  // Rebuilds must not stay suspended once the action has finished, or later changes to the
  // arrangement would not be followed by one.
  EXPECT_FALSE(arrangement->AreRebuildsSuspended());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(tracks[0]->Properties().tags, 0u);
}

}  // namespace
