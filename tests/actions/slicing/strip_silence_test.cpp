#include <gtest/gtest.h>

#include <tuple>

#include "actions/slicing/strip_silence_action.h"
#include "model/timeline/grid.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

constexpr std::int64_t kBar = kTicksPerWholeNote;  // 4/4

using PartList = std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>>;  // position, length, offset

class StripSilenceTest : public ActionTest {
 protected:
  // A source sequence with notes {position, length}.
  Sequence* Source(const SpanList& notes) {
    auto* source = NewChild<Sequence>();
    EventEditScope scope(token, *source);
    scope.Begin();
    for (auto [p, l] : notes) {
      auto* n = CreateEventOf<NoteEvent>();
      n->position = p;
      n->length = l;
      scope.Insert(n, nullptr);
    }
    scope.Commit();
    return source;
  }
  PartList Parts() const {
    PartList parts;
    for (Event* e : Events())
      parts.push_back({e->position, e->length, static_cast<SourceEvent*>(e)->sourceOffset});
    return parts;
  }
};

TEST_F(StripSilenceTest, GroupsOfNotesBecomeParts) {
  struct Case {
    const char* name;
    SpanList notes;
    std::int64_t offset, length;
    PartList parts;  // the event starts at 10 bars
  };
  const std::int64_t at = 10 * kBar;
  const Case cases[] = {
      {"bars 1 and 4", {{0, kBar / 4}, {3 * kBar + kBar / 2, kBar / 4}}, 0, 4 * kBar,
       {{at, kBar, 0}, {at + 3 * kBar, kBar, 3 * kBar}}},
      {"a note ending in bar 2 extends the first part", {{0, kBar + kBar / 2}, {3 * kBar, kBar / 4}}, 0, 4 * kBar,
       {{at, 2 * kBar, 0}, {at + 3 * kBar, kBar, 3 * kBar}}},
      {"notes in neighbouring bars stay together", {{0, kBar / 4}, {kBar + kBar / 2, kBar / 4}}, 0, 4 * kBar,
       {{at, 2 * kBar, 0}}},
      {"one empty bar parts them", {{0, kBar / 4}, {2 * kBar, kBar / 4}}, 0, 4 * kBar,
       {{at, kBar, 0}, {at + 2 * kBar, kBar, 2 * kBar}}},
      {"cut at the event's end", {{kBar, 3 * kBar}}, 0, 2 * kBar, {{at + kBar, kBar, kBar}}},
      {"a note before the offset is passed over", {{0, 3 * kBar}, {kBar + kBar / 2, 10}}, kBar, 2 * kBar,
       {{at, kBar, kBar}}},
      {"nothing to play", {{5 * kBar, 10}}, 0, 4 * kBar, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sequence* source = Source(c.notes);
    SourceEvent* e = Seq(at, c.length, source, tracks[0], true);
    e->sourceOffset = c.offset;
    auto* action = Perform(std::make_unique<StripSilenceInEventsAction>(token, *arrangement, grid_code::kBar));
    EXPECT_EQ(action->GetName(), L"Strip silence in events");
    EXPECT_EQ(Parts(), c.parts);
    for (Event* part : Events()) EXPECT_EQ(static_cast<SourceEvent*>(part)->Source(), source);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Events(), (std::vector<Event*>{e}));
    EXPECT_EQ(e->Source(), source);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Parts(), c.parts);
    arrangement->History().Clear();
    ClearEvents();
  }
}

TEST_F(StripSilenceTest, UnselectedAndSoundEventsStay) {
  Sequence* source = Source({{0, 10}, {3 * kBar, 10}});
  SourceEvent* kept = Seq(0, 4 * kBar, source, tracks[0], false);
  auto* action = Perform(std::make_unique<StripSilenceInEventsAction>(token, *arrangement, grid_code::kBar));
  EXPECT_TRUE(action->Entries().empty());
  EXPECT_EQ(Events(), (std::vector<Event*>{kept}));
}

}  // namespace
