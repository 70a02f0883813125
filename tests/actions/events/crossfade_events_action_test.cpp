#include "actions/events/crossfade_events_action.h"

#include <gtest/gtest.h>

#include "tests/actions/sizing/sizing_fixture.h"

namespace tarvik_test {
namespace {

using CrossfadeTest = SampleArrangementTest;

struct Clipped {
  std::int64_t position, length, offset;
  bool selected;
};
struct Fades {
  std::int64_t fadeIn, fadeOut;
  bool operator==(const Fades& o) const { return fadeIn == o.fadeIn && fadeOut == o.fadeOut; }
};

class CrossfadeCases : public CrossfadeTest {
 protected:
  // Clips on the first track (each starting with fades of 7 and 9 frames)
  // and the fades they have after the action.
  std::vector<Fades> Run(const std::vector<Clipped>& clips, bool moved, std::size_t* entries = nullptr) {
    ClearEvents();
    std::vector<SoundEvent*> events;
    for (const Clipped& c : clips) {
      SoundEvent* e = Clip(c.position, c.length, c.offset, tracks[0], c.selected);
      e->fadeIn = 7;
      e->fadeOut = 9;
      events.push_back(e);
    }
    auto action = moved ? CrossfadeEventsAction::ForMovedEvents(token, *arrangement)
                        : CrossfadeEventsAction::ForOverlappingEvents(token, *arrangement);
    if (entries != nullptr) *entries = action->Count();
    Perform(std::move(action));
    std::vector<Fades> fades;
    for (SoundEvent* e : events) fades.push_back({e->fadeIn, e->fadeOut});
    EXPECT_TRUE(Undo());
    for (SoundEvent* e : events) EXPECT_TRUE((Fades{e->fadeIn, e->fadeOut} == Fades{7, 9}));
    return fades;
  }
};

TEST_F(CrossfadeCases, MovedEventsBlendWithTheUnselectedEventsTheyOverlap) {
  struct Case {
    const char* name;
    std::vector<Clipped> clips;
    std::vector<Fades> fades;
  };
  const Case cases[] = {
      {"touching only", {{0, 1000, 0, false}, {1000, 1000, 0, true}}, {{7, 9}, {7, 9}}},
      {"inside an unselected one", {{0, 3000, 0, false}, {1000, 1000, 0, true}}, {{7, 9}, {7, 9}}},
      // Over the end of the left one and the start of the right one; the
      // offsets show that fades count source frames from each offset.
      {"between two",
       {{0, 1000, 100, false}, {800, 1000, 5000, true}, {1500, 1000, 40, false}},
       {{7, 200}, {200, 300}, {300, 9}}},
      {"same start, the other lasts longer", {{0, 1000, 0, true}, {0, 2000, 0, false}}, {{7, 1000}, {1000, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.clips, true), c.fades);
  }
}

TEST_F(CrossfadeCases, OverlappingSelectedEventsKeepOneEntryEach) {
  struct Case {
    const char* name;
    std::vector<Clipped> clips;
    std::vector<Fades> fades;
    std::size_t entries;
  };
  const Case cases[] = {
      // The middle one is partner first, then fades out into the last.
      {"a chain", {{0, 1000, 0, true}, {500, 1000, 0, true}, {1200, 800, 0, true}},
       {{7, 500}, {500, 300}, {300, 9}}, 3},
      // The last one is picked twice: the later pick sets its fade-in.
      {"picked twice", {{0, 1000, 0, true}, {200, 700, 0, true}, {500, 1000, 0, true}},
       {{7, 500}, {7, 400}, {400, 9}}, 3},
      {"an unselected partner", {{0, 1000, 0, true}, {500, 1000, 0, false}}, {{7, 9}, {7, 9}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t entries = 0;
    EXPECT_EQ(Run(c.clips, false, &entries), c.fades);
    EXPECT_EQ(entries, c.entries);
  }
}

TEST_F(CrossfadeTest, ALiveAdjustUndoesAsOneStep) {
  SoundEvent* a = Clip(0, 1000, 0, tracks[0], true);
  SoundEvent* b = Clip(500, 1000, 0, tracks[1], true);
  SoundEvent* other = Clip(0, 1000, 0, tracks[2]);
  a->gain = -150;
  const SoundEventFade beforeA = SoundEventFade::Of(*a), beforeB = SoundEventFade::Of(*b);
  const SoundEventFade beforeOther = SoundEventFade::Of(*other);
  const std::int32_t steps = arrangement->History().Count();
  SoundEventAdjustSession dialog(*arrangement);
  for (std::int16_t gain : {-300, -600, 200}) {
    dialog.Apply(token, [&](const SoundEvent&, const SoundEventFade& old) {
      SoundEventFade fade = old;
      fade.gain = static_cast<std::int16_t>(old.gain + gain);
      fade.fadeInCurve[0] = 20;
      fade.fadeInCurve[1] = 80;
      fade.fadeOutCurve[0] = 80;  // the fade-in's curve mirrored
      fade.fadeOutCurve[1] = 20;
      return fade;
    });
  }
  EXPECT_EQ(a->gain, 50);  // from the block before the dialog, not stacked
  EXPECT_EQ(b->gain, 200);
  EXPECT_EQ(b->fadeOutCurve[0], 80);
  EXPECT_TRUE(SoundEventFade::Of(*other) == beforeOther);
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Adjust sound events");
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(SoundEventFade::Of(*a) == beforeA);
  EXPECT_TRUE(SoundEventFade::Of(*b) == beforeB);

  // After the history moved, the next change is a new step.
  dialog.Apply(token, [](const SoundEvent&, const SoundEventFade& old) {
    SoundEventFade fade = old;
    fade.pan = 50;
    return fade;
  });
  EXPECT_EQ(a->pan, 50);
  EXPECT_EQ(a->gain, -150);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->pan, 0);
}

}  // namespace
}  // namespace tarvik_test
