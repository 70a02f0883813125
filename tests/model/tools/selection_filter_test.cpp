/*
 * Checks how a selection filter turns its settings into a set of selected events, how point values
 * convert to thousandths, and how the filter's ten-byte record is written, read and copied. The
 * fixture fills one sequence with named events, so a case can select some by name, apply a filter
 * and compare the names that are selected afterwards. The name list and the sequence refer to the
 * same events, and the order of the list fixes the order of the expected results. Direct edits run
 * between Begin and Commit of an EventEditScope, while Apply is called with no scope open.
 */
#include "model/tools/selection_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/events/event_edit_scope.h"
#include "model/objects/object_factory.h"
#include "tests/support/curve_builders.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_records.h"

using namespace tarvik_test;
using namespace filter_flags;

namespace {

class SelectionFilterTest : public ModelTest {
 protected:
  SelectionFilterTest() {
    EventEditScope scope(token, *object);
    scope.Begin();
    for (int velocity : {50, 100, 127}) {
      auto* n = CreateEventOf<NoteEvent>();
      // The velocity doubles as the position, which puts the three notes at distinct places.
      n->position = velocity;
      n->velocity = static_cast<std::uint8_t>(velocity);
      Insert(scope, n, "note" + std::to_string(velocity));
    }
    // Point values are fractions of 0x80000000, so 0x40000000 is 500 thousandths and 0x80000000 is
    // 1000, as the names say.
    Insert(scope, MakePoint({10, 0x40000000}), "point500");
    Insert(scope, MakePoint({20, 0x80000000}), "point1000");
    Insert(scope, CreateEventOf<TempoEvent>(), "tempo");
    Insert(scope, CreateEventOf<SysExEvent>(), "sysex");
    Insert(scope, CreateEventOf<MarkerEvent>(), "marker");
    scope.Commit();
  }
  // The list keeps a bare pointer, so an entry may be used only while its event exists.
  void Insert(EventEditScope& scope, Event* e, std::string name) {
    scope.Insert(e, nullptr);
    named.push_back({std::move(name), e});
  }
  // Adds to the current selection and deselects nothing. A name that matches no event is passed
  // over without an error.
  void Select(std::initializer_list<const char*> names) {
    EventEditScope scope(token, *object);
    scope.Begin();
    for (const auto& [name, e] : named)
      for (const char* wanted : names)
        if (name == wanted) scope.SetSelected(e, true);
    scope.Commit();
  }
  // Walks the events in insertion order, so expected lists must follow that order and not the
  // order in which events were selected.
  std::vector<std::string> Selected() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : named)
      if (e->IsSelected()) out.push_back(name);
    return out;
  }

  Owned<Sequence> object{new Sequence(token)};
  std::vector<std::pair<std::string, Event*>> named;
};

TEST_F(SelectionFilterTest, ModesAndRangesChooseTheEvents) {
  struct Case {
    const char* name;
    SelectionFilterSettings settings;
    std::initializer_list<const char*> before;
    std::vector<std::string> after;
  };
  // The settings are flags, mode, lowest and highest velocity, then lowest and highest point value
  // in thousandths; fields left out keep their defaults. In these rows mode 0 replaces the
  // selection, 1 adds to it and 2 takes passing events out. In the second row notes 100 and 127
  // lie within 100 to 127, both ends included, and join the marker and note50.
  const Case cases[] = {
      {"a new filter deselects everything", {}, {"note50", "tempo", "marker"}, {}},
      {"add loud notes, keep other selections",
       {kNotes | kVelocityRange, 1, 100, 127},
       {"marker", "note50"},
       {"note50", "note100", "note127", "marker"}},
      {"velocity range off passes every note", {kNotes, 0, 100, 127}, {"marker"}, {"note50", "note100", "note127"}},
      {"point value range in thousandths", {kPoints | kValueRange, 0, 0, 127, 500, 500}, {}, {"point500"}},
      {"remove passing events only", {kNotes | kTempo, 2}, {"note50", "tempo", "sysex"}, {"sysex"}},
      {"markers never pass", {0xFFFF, 0}, {}, {"note50", "note100", "note127", "point500", "point1000", "tempo", "sysex"}},
  };
  for (const Case& c : cases) {
    {
      // The cases share one sequence, so each starts by dropping what the last one selected. The
      // block ends this scope before Select opens its own.
      EventEditScope scope(token, *object);
      scope.Begin();
      scope.DeselectAll();
      scope.Commit();
    }
    Select(c.before);
    SelectionFilter filter;
    filter.SetSettings(c.settings);
    filter.Apply(token, *object);
    EXPECT_EQ(Selected(), c.after) << c.name;
    EXPECT_EQ(object->GetSelectedEventCount(), static_cast<int>(c.after.size())) << c.name;
  }
}

TEST_F(SelectionFilterTest, SelectingClearsTheSelectionRange) {
  // A range is set first, so that an end of 0 afterwards shows that Apply cleared it.
  object->SetSelectionRange(token, 10, 50);
  SelectionFilter filter;
  filter.SetSettings({kTempo, 1});
  filter.Apply(token, *object);
  EXPECT_EQ(object->GetSelectionEnd(), 0);
  EXPECT_EQ(Selected(), std::vector<std::string>{"tempo"});
}

TEST(SelectionFilterValueTest, PointValuesInThousandths) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 0}, {0x40000000, 500}, {0x80000000, 1000}, {0x7FFFFFFF, 1000}, {2145336, 0}, {2147484, 1}};
  for (auto [value, thousandths] : cases) EXPECT_EQ(PointValueInThousandths(value), thousandths) << value;
}

class SelectionFilterRecordTest : public ModelTest {
 protected:
  TempFolder folder;
};

TEST_F(SelectionFilterRecordTest, TheRecordRoundTripsAndShortRecordsAreCorrupt) {
  SelectionFilter filter;
  const SelectionFilterSettings settings{kNotes | kValueRange | kSysEx, 2, 10, 120, 250, 0x1234};
  filter.SetSettings(settings);
  const std::string bytes = WrittenRecord(token, filter, folder.Path(L"filter.bin"));
  // Low byte first: flags 0x0141, mode 2, velocities 10 and 120, a reserved zero, then 250 as FA
  // 00 and 0x1234 as 34 12. The explicit length is needed because the text contains zero bytes.
  EXPECT_EQ(bytes, std::string("\x41\x01\x02\x0A\x78\x00\xFA\x00\x34\x12", 10));

  SelectionFilter read;
  // One byte short of the record. The failed read must leave both the settings and the cursor as
  // they were.
  RecordCursor cursor{reinterpret_cast<const std::uint8_t*>(bytes.data()), 9};
  EXPECT_EQ(read.ReadData(token, cursor), kFileCorrupt);
  EXPECT_EQ(read.Settings(), SelectionFilterSettings{});
  EXPECT_EQ(cursor.remaining, 9u);

  std::string withReserved = bytes;
  withReserved[5] = '\x7F';  // ignored when read
  cursor = {reinterpret_cast<const std::uint8_t*>(withReserved.data()), 10};
  EXPECT_EQ(read.ReadData(token, cursor), kFileOk);
  EXPECT_EQ(read.Settings(), settings);
  EXPECT_EQ(cursor.remaining, 0u);
}

TEST_F(SelectionFilterRecordTest, TheFactoryMakesAndCopiesFilters) {
  Owned<DatabaseObject> made(ObjectFactory::Create(token, 20).release());
  ASSERT_NE(made, nullptr);
  auto& filter = static_cast<SelectionFilter&>(*made);
  // By default both ranges are fully open, 0 to 127 and 0 to 1000.
  EXPECT_EQ(filter.Settings(), (SelectionFilterSettings{0, 0, 0, 127, 0, 1000}));
  // Each field gets a different value, so a copy that swapped or missed one would not compare
  // equal.
  filter.SetSettings({kSounds, 1, 3, 4, 5, 6});
  Owned<DatabaseObject> copy(ObjectFactory::Copy(token, made.get()).release());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), ObjectType::SelectionFilter);
  EXPECT_EQ(static_cast<SelectionFilter&>(*copy).Settings(), filter.Settings());
}

}  // namespace
