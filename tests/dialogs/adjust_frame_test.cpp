// The adjust dialogs' frame without windows: the knobs' geometry and drag
// arithmetic, and the preview that takes back only its own latest action,
// against a real sequence, its undo history and the timing action, and the
// progress a long preview step shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "actions/timing/adjust_timing_action.h"
#include "core/progress_task.h"
#include "dialogs/edit/adjust_knobs.h"
#include "dialogs/edit/adjust_preview.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks the knobs by plain calls with rectangles and points, and the preview by running timing
// actions on a real sequence. A preview is given a factory for an action; it performs the result
// and remembers it, so that the next replacement can undo it first. Whether it may do so depends
// on the sequence's undo history: its action must still be the latest one done. The last part
// installs a progress observer with an artificial clock before a preview step runs, so that the
// busy cursor and the progress dialog appear without real waiting.
TEST(AdjustKnobsTest, RadiusIsTheLargestClassWithinHalfThePlaceholderHeight) {
  struct Case {
    // The expected radii come from the classes 6, 7, 10, 15, 20 and 25. Height 19 has a half of 9,
    // so 7 is the largest that fits; 49 has 24 and gets 20. Below 12 even the smallest class does
    // not fit, and 6 is used all the same.
    int height;
    int radius;
  } cases[] = {{0, 6}, {11, 6}, {12, 6}, {14, 7}, {19, 7}, {20, 10}, {26, 10}, {30, 15},
               {40, 20}, {49, 20}, {50, 25}, {200, 25}};
  for (const Case& c : cases) EXPECT_EQ(AdjustKnobs::RadiusFor({0, 0, 36, c.height}), c.radius) << c.height;
}

TEST(AdjustKnobsTest, OriginIsZeroInsideTheRangeElseItsNearerEnd) {
  EXPECT_EQ(AdjustKnobs::OriginOf(0, 100), 0);
  EXPECT_EQ(AdjustKnobs::OriginOf(-90, 90), 0);
  // Zero lies below 1 to 127, so the lower end is the nearer one; for -48 to -1 it lies above,
  // which gives the upper end.
  EXPECT_EQ(AdjustKnobs::OriginOf(1, 127), 1);
  EXPECT_EQ(AdjustKnobs::OriginOf(-48, -1), -1);
}

TEST(AdjustKnobsTest, AKnobSitsCentredInItsPlaceholderAndIsHitWithinItsRadius) {
  AdjustKnobs knobs;
  // The arguments are the field number, the value range and the placeholder. Half the height is
  // 13, and the largest radius class within it is 10.
  knobs.Add(0, {0, 100}, {10, 20, 36, 26});   // centre (28, 33), radius 10
  knobs.Add(3, {-90, 90}, {30, 20, 36, 26});  // overlaps the first: the first wins
  const ControlImage& first = knobs.Image(0);
  EXPECT_EQ(first.center, (Point{28, 33}));
  EXPECT_EQ(first.radius, 10);
  // A square has an odd side, the centre pixel plus the radius on both sides: 2 * 10 + 1 = 21,
  // starting at 28 - 10 and 33 - 10.
  EXPECT_EQ(first.Square(), (Rect{18, 23, 21, 21}));
  // Counts positions, both ends included, so 0 to 100 gives 101.
  EXPECT_EQ(first.range, 101);
  EXPECT_EQ(knobs.FieldAt({28, 33}), 0);
  EXPECT_EQ(knobs.FieldAt({36, 39}), 0) << "8, 6 away: within 10";
  // The second knob's centre is (48, 33), 8 pixels from this point, while the first's is 12 away.
  EXPECT_EQ(knobs.FieldAt({40, 33}), 3) << "past the first's radius, within the second's";
  // 11 pixels below the first centre is one past the radius, although the point is still inside
  // the placeholder.
  EXPECT_EQ(knobs.FieldAt({28, 44}), std::nullopt);
  EXPECT_EQ(knobs.SquareOf(1), (Rect{})) << "a field without a knob";
}

TEST(AdjustKnobsTest, DragsSpanThePositionCountWithinFiftyToTwoHundredPixels) {
  struct Case {
    AdjustKnobRange range;
    std::int32_t start;
    bool fine;
    Point to;  // from (100, 100)
    std::int32_t value;
  } cases[] = {
      {{0, 100}, 50, false, {120, 100}, 60},   // 101 positions over 101 pixels: delta 10
      {{0, 100}, 50, false, {100, 80}, 60},    // up raises
      {{0, 100}, 50, false, {300, 100}, 100},  // held to the range
      {{-90, 90}, 0, false, {140, 100}, 20},   // 181 positions over 181 pixels
      {{0, 7}, 0, false, {200, 100}, 7},       // 8 positions over 50: 8 * 50 / 50
      {{0, 7}, 0, false, {112, 100}, 0},       // 8 * 6 / 50 truncates to 0
      {{0, 1000}, 0, false, {120, 100}, 50},   // 1001 positions over 200 pixels: 1001 * 10 / 200
      {{0, 1000}, 0, true, {120, 100}, 10},    // fine: one unit per two pixels
      {{0, 100}, 50, false, {101, 100}, 50},   // a pixel is half a unit: nothing
  };
  // Two pixels make one unit of movement, which is scaled by the number of positions over a span
  // held between 50 and 200. For -90 to 90, 40 pixels are 20 units and 181 * 20 / 181 = 20. For 0
  // to 7 the span is raised to 50, so 100 pixels give 8, which is then held to 7. In fine mode the
  // units are added without scaling.
  for (const Case& c : cases) {
    AdjustKnobs knobs;
    knobs.Add(0, c.range, {0, 0, 36, 26});
    knobs.BeginDrag(0, {100, 100}, c.start, c.fine);
    ASSERT_TRUE(knobs.Dragging());
    EXPECT_EQ(knobs.DragValue(c.to), c.value) << c.to.x << "," << c.to.y;
  }
  AdjustKnobs stepped;
  // The third number of a range is its step; the value a drag gives falls on multiples of it.
  stepped.Add(0, {-4800, 4800, 100}, {0, 0, 36, 26});
  stepped.BeginDrag(0, {0, 0}, 0, false);
  EXPECT_EQ(stepped.DragValue({30, 0}), 700) << "9601 * 15 / 200 = 720, in whole steps of 100";
}

TEST(AdjustKnobsTest, ARightPressGivesTheValueAtPressAndEndsTheDrag) {
  AdjustKnobs knobs;
  knobs.Add(2, {0, 100}, {0, 0, 36, 26});
  knobs.BeginDrag(2, {0, 0}, 30, false);
  EXPECT_EQ(knobs.DraggedField(), 2);
  // Returns the start value handed to BeginDrag, so the caller can put it back without having
  // stored it.
  EXPECT_EQ(knobs.CancelDrag(), 30);
  EXPECT_FALSE(knobs.Dragging());
}

// Gives the preview tests a sequence with three selected notes off the grid. The notes are kept as
// plain pointers, so Starts() must not be called once a test has destroyed the sequence.
class AdjustPreviewTest : public ModelTest {
 protected:
  AdjustPreviewTest() {
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (std::int64_t at : {5000, 9000, 13000}) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = at;
      note->length = 1000;
      note->flags = event_flags::kSelected;
      scope.Insert(note, nullptr);
      notes.push_back(note);
    }
    // Inserting through the edit scope leaves no undo step: the tests count a single step after
    // one preview action.
    scope.Commit();
  }
  std::vector<std::int64_t> Starts() const {
    std::vector<std::int64_t> starts;
    for (const NoteEvent* n : notes) starts.push_back(n->position);
    return starts;
  }
  // Returns a factory, not an action, because the preview decides when to build it, after taking
  // back the previous one. The strength is captured by value, so the factory stays usable after
  // this call returns.
  AdjustPreview::MakeAction Quantize(std::int32_t strength) const {
    return [strength](LockToken& t, Sequence& s) -> std::unique_ptr<UndoItem> {
      AdjustTimingSettings settings;
      settings.grid = 0x14;
      settings.quantizeMode = quantize_mode::kStart;
      settings.startStrength = strength;
      return std::make_unique<AdjustTimingAction>(t, TimingNesting{}, s, settings);
    };
  }
  int Steps() const { return sequence->History().Count(); }

  Owned<Sequence> sequence{new Sequence(token)};
  std::vector<NoteEvent*> notes;
};

TEST_F(AdjustPreviewTest, FiveReplacementsAndKeepLeaveOneActionWithTheLastValues) {
  const std::vector<std::int64_t> before = Starts();
  AdjustPreview preview(*sequence);
  // Each replacement starts from the original positions, because the one before is undone first.
  // At full strength 5000 moves to 4096, 9000 to 8192 and 13000 to 12288.
  for (std::int32_t strength : {10, 20, 30, 40, 100}) preview.Replace(Quantize(strength));
  preview.Keep();
  EXPECT_FALSE(preview.HasAction());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(sequence->History().FirstUndone(), nullptr) << "the replaced ones are gone, not redo steps";
  EXPECT_EQ(Starts(), (std::vector<std::int64_t>{4096, 8192, 12288}));
  // After Keep the preview has forgotten its action, so taking back must leave the notes where
  // they are.
  preview.TakeBack();
  EXPECT_EQ(Starts(), (std::vector<std::int64_t>{4096, 8192, 12288})) << "a kept action is no longer the dialog's";
  // One undo must reach the very first positions; a leftover from an earlier replacement would
  // show up here.
  ASSERT_TRUE(sequence->History().Undo());
  EXPECT_EQ(Starts(), before);
}

TEST_F(AdjustPreviewTest, TakingBackRestoresTheEventsAndLeavesARedoStep) {
  const std::vector<std::int64_t> before = Starts();
  AdjustPreview preview(*sequence);
  preview.Replace(Quantize(100));
  // Makes sure that the action moved something, as otherwise the comparison after TakeBack would
  // hold without any undo.
  ASSERT_NE(Starts(), before);
  preview.TakeBack();
  EXPECT_EQ(Starts(), before);
  EXPECT_FALSE(preview.HasAction());
  ASSERT_NE(sequence->History().FirstUndone(), nullptr);
  EXPECT_EQ(sequence->History().FirstUndone()->GetName(), L"Adjust timing");
}

TEST_F(AdjustPreviewTest, AfterAnUndoOrAnEditElsewhereNothingOfTheDialogIsTakenBack) {
  ASSERT_NE(PerformCompoundAction(*sequence, token), nullptr);  // someone else's step
  AdjustPreview undone(*sequence);
  undone.Replace(Quantize(100));
  ASSERT_TRUE(sequence->History().Undo()) << "the dialog's own action, undone from another window";
  const std::vector<std::int64_t> restored = Starts();
  // The latest done step is now the foreign one. A preview that simply called undo would remove
  // it, so it has to compare the history's latest action with its own.
  undone.TakeBack();
  EXPECT_EQ(Starts(), restored);
  EXPECT_EQ(sequence->History().LastDone(), sequence->History().First()) << "the foreign step stays done";

  AdjustPreview edited(*sequence);
  edited.Replace(Quantize(50));
  // Puts a foreign step on top of the preview's action, which therefore can no longer be undone
  // alone.
  ASSERT_NE(PerformCompoundAction(*sequence, token), nullptr);
  const int steps = Steps();
  edited.Replace(Quantize(100));
  EXPECT_EQ(Steps(), steps + 1) << "a new action on top, the old one kept";
  edited.TakeBack();
  // The count includes undone steps, so taking back leaves it unchanged and moves only the
  // boundary between done and undone.
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(sequence->History().FirstUndone(), sequence->History().Last()) << "only the dialog's newest was undone";
}

TEST_F(AdjustPreviewTest, NothingHappensOnceTheTargetIsGone) {
  AdjustPreview preview(*sequence);
  preview.Replace(Quantize(100));
  // Destroys the sequence while the preview still refers to it; the preview must notice this and
  // turn later calls into no-ops.
  sequence.reset();
  EXPECT_EQ(preview.Target(), nullptr);
  preview.Replace(Quantize(50));
  preview.TakeBack();
  EXPECT_FALSE(preview.HasAction());
}

TEST_F(AdjustPreviewTest, InPlaceUpdatesOneActionUntilSomethingElseMovesTheHistory) {
  AdjustPreview preview(*sequence);
  int made = 0, updates = 0;
  const auto make = [&](LockToken& t, Sequence& s) -> std::unique_ptr<UndoItem> {
    ++made;
    return Quantize(100)(t, s);
  };
  const auto update = [&](LockToken&, Sequence&, UndoItem&) { ++updates; };
  // Make runs when the preview has no action that is still the latest; update runs on every call
  // here, also right after make. Two calls therefore give one make and two updates.
  preview.UpdateInPlace(make, update);
  preview.UpdateInPlace(make, update);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(updates, 2);
  ASSERT_NE(PerformCompoundAction(*sequence, token), nullptr);
  preview.UpdateInPlace(make, update);
  EXPECT_EQ(made, 2) << "the old action is no longer the latest";
}

// A clock that moves on by a fixed step at each reading; records what the
// progress task shows.
class SteppingObserver : public ProgressObserver {
 public:
  // Installs itself for the whole process, so the destructor has to uninstall it before the object
  // goes away. Only one observer is in place at a time.
  explicit SteppingObserver(std::uint32_t stepMs) : stepMs_(stepMs) { ProgressObserver::Install(this); }
  ~SteppingObserver() override { ProgressObserver::Install(nullptr); }
  // Steps before it returns, so the first reading is already one step and not zero. Elapsed time
  // thus depends on how often the clock is read.
  std::uint32_t NowMs() override { return now_ += stepMs_; }
  std::unique_ptr<ProgressHold> TakeBusyCursor() override {
    ++cursors;
    return std::make_unique<ProgressHold>();
  }
  // Defined further down, because the body needs RecordedView as a complete type and that class in
  // turn uses this one.
  std::unique_ptr<ProgressView> OpenDialog(const std::wstring& text) override;

  int cursors = 0;
  std::vector<std::wstring> texts;

 private:
  std::uint32_t stepMs_;
  std::uint32_t now_ = 0;
};

// Writes into the observer's list of texts, which also receives the opening text. It keeps a
// reference, so the observer must outlive the view.
class RecordedView : public ProgressView {
 public:
  explicit RecordedView(SteppingObserver& observer) : observer_(observer) {}
  void ShowText(const std::wstring& text) override { observer_.texts.push_back(text); }
  void ShowFraction(double) override {}

 private:
  SteppingObserver& observer_;
};

std::unique_ptr<ProgressView> SteppingObserver::OpenDialog(const std::wstring& text) {
  texts.push_back(text);
  return std::make_unique<RecordedView>(*this);
}

TEST_F(AdjustPreviewTest, ALongStepShowsTheBusyCursorAndTheProgressDialog) {
  struct Case {
    // These notes come on top of three. More notes give more clock readings, which is how the
    // third case gets past both limits.
    int extraNotes;
    std::uint32_t stepMs;
    int cursors;
    bool dialog;
  } cases[] = {
      {0, 300, 0, false},     // three notes: over before anything shows
      {10000, 50, 1, false},  // a projected total over 500 ms
      {10000, 300, 1, true},  // and over 2000 ms
  };
  for (const Case& c : cases) {
    Owned<Sequence> many{new Sequence(token)};
    {
      EventEditScope scope(token, *many);
      scope.Begin();
      for (int i = 0; i < 3 + c.extraNotes; ++i) {
        auto* note = CreateEventOf<NoteEvent>();
        // Starts are 100 apart with a length of 50, so the notes do not overlap.
        note->position = 5000 + 100 * i;
        note->length = 50;
        note->flags = event_flags::kSelected;
        scope.Insert(note, nullptr);
      }
      scope.Commit();
    }
    // Installed after the notes are in and before the preview runs, so that what it records
    // belongs to the preview step.
    SteppingObserver observer(c.stepMs);
    AdjustPreview preview(*many);
    preview.Replace(Quantize(100));
    EXPECT_EQ(observer.cursors, c.cursors) << c.extraNotes << " at " << c.stepMs;
    EXPECT_EQ(!observer.texts.empty(), c.dialog) << c.extraNotes << " at " << c.stepMs;
    if (c.dialog) {
      EXPECT_EQ(observer.texts.back(), L"Adjust timing...");
    }
    EXPECT_EQ(many->currentProgress, nullptr) << "the task lives only for the step";
    EXPECT_EQ(many->History().Count(), 1);
  }
}

}  // namespace
