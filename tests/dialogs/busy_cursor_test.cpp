// The program's progress records through its observer: each takes one level
// of the application's busy cursor, the cursor comes back only with the
// last level, and a worker's record opens no dialog.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "app/platform/wait_cursor.h"
#include "dialogs/app/busy_cursor.h"
#include "dialogs/app/program_progress_observer.h"

namespace {

// Replaces the system's cursor with two plain addresses and a global holding the one now shown, so
// that cursor changes can be checked without a window. Progress records report to an observer
// built by the fixture, which counts the dialogs it is asked to make and reads a clock that the
// tests set by hand. A test makes its records first and then moves the clock on before it reports
// progress.
int waitShape, arrowShape;
void* const kWait = &waitShape;
void* const kArrow = &arrowShape;
void* shown = kArrow;

const CursorCalls kFakeCursors = {
    []() -> void* { return kWait; },
    [](void* cursor) -> void* {
      // Hands back the replaced cursor, as the Win32 SetCursor does.
      void* replaced = shown;
      shown = cursor;
      return replaced;
    },
};

class CountedView : public ProgressView {
 public:
  void ShowText(const std::wstring&) override {}
  void ShowFraction(double) override {}
};

class BusyCursorTest : public ::testing::Test {
 protected:
  // The shown cursor is a global and outlives a test, so each test starts from the arrow.
  BusyCursorTest() { shown = kArrow; }
  ProgramProgressObserver Observer() {
    return ProgramProgressObserver(
        cursor,
        [this](const std::wstring&) {
          ++dialogs;
          return std::make_unique<CountedView>();
        },
        [this] { return now; });
  }
  WaitCursor cursor{kFakeCursors};
  std::uint32_t now = 0;
  int dialogs = 0;
};

TEST_F(BusyCursorTest, NestedRecordsGiveTheCursorBackWithTheirLastLevel) {
  ProgramProgressObserver observer = Observer();
  auto outer = std::make_unique<ProgressTask>(std::wstring_view{}, &observer);
  auto inner = std::make_unique<ProgressTask>(std::wstring_view{}, &observer);
  // Both records were made at 0; at 150 they take the cursor, yet no dialog is made.
  now = 150;
  outer->SetProgress(0.25);
  inner->SetProgress(0.25);
  EXPECT_EQ(cursor.Count(), 2);
  EXPECT_EQ(shown, kWait);
  outer.reset();
  EXPECT_EQ(shown, kWait) << "the inner record still holds a level";
  {
    // The count goes from 1 to 2 here, back to 1 with the inner record, and to 0 at the end of the
    // block.
    BusyCursor another(cursor);  // any other holder nests the same way
    inner.reset();
    EXPECT_EQ(shown, kWait);
  }
  EXPECT_EQ(shown, kArrow);
  EXPECT_EQ(cursor.Count(), 0);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(BusyCursorTest, AWorkersRecordGetsTheCursorButNoDialog) {
  ProgramProgressObserver observer = Observer();
  bool cursorHeld = false, dialogShown = true;
  std::thread worker([&] {
    ProgressTask task({}, &observer);
    now = 5000;
    task.SetProgress(0.1);
    cursorHeld = task.HoldsBusyCursor();
    dialogShown = task.ShowsDialog();
  });
  worker.join();
  EXPECT_TRUE(cursorHeld);
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(dialogs, 0);
  // The counterpart on the test's own thread: made at 5000 and reporting at 10000, it does open a
  // dialog.
  ProgressTask onThisThread({}, &observer);
  now = 10000;
  onThisThread.SetProgress(0.1);
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
