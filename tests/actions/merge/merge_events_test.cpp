#include <gtest/gtest.h>

#include "actions/merge/merge_events_action.h"
#include "samples/sample_block_cache.h"
#include "tests/actions/sound_action_fixture.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// A quarter second: 11025 frames at 44.1 kHz, 8192 ticks at 120 bpm.
constexpr std::int64_t kFrames = 11025;
constexpr std::int64_t kTicks = 8192;

using MergeTest = SoundActionTest;

SoundActionTest::Samples Part(const SoundActionTest::Samples& values, std::size_t from, std::size_t count) {
  return {values.begin() + std::ptrdiff_t(from), values.begin() + std::ptrdiff_t(from + count)};
}

TEST_F(MergeTest, AdjacentStretchesMergeOnTheSameSound) {
  Sound* sound = NewSound(Ramp(3 * kFrames));
  SoundEvent* a = PlaySound(0, sound, 0, kFrames);
  SoundEvent* b = PlaySound(kTicks, sound, kFrames, kFrames);
  ASSERT_EQ(b->position, a->position + a->length);
  auto* action = Perform(std::make_unique<MergeEventsAction>(token, *arrangement));
  EXPECT_EQ(action->GetName(), L"Merge events");
  ASSERT_EQ(SoundEvents().size(), 1u);
  SoundEvent* merged = SoundEvents()[0];
  EXPECT_EQ(merged->Source(), sound);
  EXPECT_EQ(merged->sourceOffset, 0);
  EXPECT_EQ(merged->sampleLength, 2 * kFrames);
  EXPECT_EQ(merged->position + merged->length, b->position + b->length);
  EXPECT_EQ(arrangement->GetChildCount(), 1);  // no new sound
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));
  EXPECT_EQ(a->Source(), sound);
  EXPECT_EQ(b->Source(), sound);
}

TEST_F(MergeTest, AGapGivesANewSoundWithSilence) {
  const Samples values = Ramp(3 * kFrames);
  Sound* sound = NewSound(values, L"take");
  SoundEvent* a = PlaySound(0, sound, 0, kFrames);
  SoundEvent* b = PlaySound(2 * kTicks, sound, kFrames, kFrames);
  auto* action = Perform(std::make_unique<MergeEventsAction>(token, *arrangement));
  ASSERT_EQ(SoundEvents().size(), 1u);
  SoundEvent* merged = SoundEvents()[0];
  auto* made = static_cast<Sound*>(merged->Source());
  ASSERT_NE(made, sound);
  EXPECT_EQ(made->GetName(), L"take.1");
  EXPECT_EQ(made->GetParent(), arrangement);
  EXPECT_TRUE(made->History().Empty());
  EXPECT_EQ(merged->sourceOffset, 0);
  EXPECT_EQ(merged->position, 0);
  EXPECT_EQ(merged->position + merged->length, b->position + b->length);
  Samples expected = Part(values, 0, kFrames);
  expected.insert(expected.end(), std::size_t(kFrames), 0);
  const Samples second = Part(values, kFrames, kFrames);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(Read(*made), expected);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));
  EXPECT_EQ(made->GetParent(), nullptr);
  EXPECT_EQ(action->HeldSource(), made);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(SoundEvents()[0]->Source(), made);  // the same sound comes back
  EXPECT_EQ(made->GetParent(), arrangement);
}

// Stretches of a sound whose file cannot be read are never merged as
// silence: the merge refuses, the events stay as they were, no new sound
// is made, and the sound shows as missing.
TEST_F(MergeTest, AStretchWhoseFileCannotBeReadMakesTheMergeRefuse) {
  TempFolder folder;
  auto* sound = new Sound(token);
  sound->SetFormat(token, channel_layout::kMono, 16, 3 * kFrames);
  sound->SetName(token, L"away");
  sound->AttachChild(token, *arrangement, nullptr);
  CacheFile* file = cache.AddSoundFile(folder.Path(L"away.wav"), 44, 1, 2, false, false);
  for (SampleBlock* b = sound->GetChannel(0)->FirstBlock(); b != nullptr; b = sound->GetChannel(0)->NextBlock(b))
    b->AttachToFile(token, file, 0);
  SoundEvent* a = PlaySound(0, sound, 0, kFrames);
  SoundEvent* b = PlaySound(2 * kTicks, sound, kFrames, kFrames);

  EXPECT_FALSE(arrangement->PerformAction(token, std::make_unique<MergeEventsAction>(token, *arrangement)));
  EXPECT_TRUE(arrangement->History().Empty());
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));
  EXPECT_EQ(arrangement->GetChildCount(), 1);
  EXPECT_TRUE(sound->IsMissing());
}

TEST_F(MergeTest, TheRunEndsAtAnUnselectedEventOrAnotherKind) {
  auto* one = NewChild<Sequence>();
  auto* two = NewChild<Sequence>();
  for (Sequence* s : {one, two}) {
    EventEditScope scope(token, *s);
    scope.Begin();
    auto* n = CreateEventOf<NoteEvent>();
    n->position = 5;
    n->length = 10;
    n->note = s == one ? 60 : 62;
    scope.Insert(n, nullptr);
    scope.Commit();
  }
  one->SetName(token, L"riff");
  SourceEvent* a = Seq(0, 100, one, tracks[0], true);
  SourceEvent* b = Seq(200, 100, two, tracks[0], true);
  SourceEvent* c = Seq(400, 100, one, tracks[0], false);
  Seq(600, 100, two, tracks[0], true);
  auto* action = Perform(std::make_unique<MergeEventsAction>(token, *arrangement));
  EXPECT_EQ(action->MergedEvents(), (std::vector<Event*>{a, b}));
  const SourceEvent* merged = action->MergedEvent();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->position, 0);
  EXPECT_EQ(merged->length, 300);
  const auto* made = static_cast<const Sequence*>(merged->Source());
  EXPECT_EQ(made->GetName(), L"riff.1");
  std::vector<std::pair<std::int64_t, int>> notes;
  for (Event* n = made->FirstEvent(); n != nullptr; n = made->NextEvent(n))
    notes.push_back({n->position, static_cast<NoteEvent*>(n)->note});
  EXPECT_EQ(notes, (std::vector<std::pair<std::int64_t, int>>{{5, 60}, {205, 62}}));
  EXPECT_TRUE(c->ownerLink.IsLinked());

  arrangement->History().Clear();
  ClearEvents();
  Seq(0, 100, one, tracks[0], true);
  auto lone = std::make_unique<MergeEventsAction>(token, *arrangement);
  EXPECT_EQ(lone->MergedEvent(), nullptr);
  EXPECT_TRUE(lone->MergedEvents().empty());
}

}  // namespace
