// The progress record on a clock the test sets: when it takes the busy
// cursor and opens the dialog, its range stack, and that its overall value
// never goes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/progress_task.h"

namespace {

// Counts what the record asks for; the clock is the test's.
class RecordingObserver : public ProgressObserver {
 public:
  // Stands for one level of the busy cursor; its destruction is the release, so the counter shows
  // when the task lets go.
  class Hold : public ProgressHold {
   public:
    explicit Hold(int& released) : released_(released) {}
    ~Hold() override { ++released_; }

   private:
    // Refers to a counter inside the observer, so the observer must outlive the task that owns
    // this hold.
    int& released_;
  };
  class View : public ProgressView {
   public:
    explicit View(RecordingObserver& owner) : owner_(owner) {}
    ~View() override { ++owner_.dialogsClosed; }
    void ShowText(const std::wstring& text) override { owner_.texts.push_back(text); }
    void ShowFraction(double fraction) override { owner_.fractions.push_back(fraction); }

   private:
    // The view writes into the observer's lists, even in its destructor, so the dialog must go
    // before the observer does.
    RecordingObserver& owner_;
  };

  std::uint32_t NowMs() override {
    // Counted so that a test can prove the clock is left alone once nothing depends on it.
    ++clockReads;
    return now;
  }
  std::unique_ptr<ProgressHold> TakeBusyCursor() override {
    ++cursorsTaken;
    return std::make_unique<Hold>(cursorsReleased);
  }
  std::unique_ptr<ProgressView> OpenDialog(const std::wstring& text) override {
    ++dialogsOpened;
    // The opening text goes into the same list as later ShowText calls, which makes texts the full
    // sequence the dialog has shown.
    texts.push_back(text);
    return std::make_unique<View>(*this);
  }

  std::uint32_t now = 0;
  int clockReads = 0, cursorsTaken = 0, cursorsReleased = 0, dialogsOpened = 0, dialogsClosed = 0;
  std::vector<std::wstring> texts;
  std::vector<double> fractions;
};

TEST(ProgressTaskTest, TheCursorAndTheDialogFollowTheProjectedTotal) {
  struct Report {
    std::uint32_t atMs;
    double fraction;
    bool busyCursor;
    bool dialog;
  };
  struct Case {
    const char* name;
    std::uint32_t startMs;
    std::vector<Report> reports;
  };
  // The projected total is elapsed time divided by the fraction. 150 ms at 0.25 gives 600 ms and
  // takes the cursor, whereas 200 at 0.4 and 400 at 0.8 both give exactly 500 and stay quiet. 700
  // ms at 0.3 projects about 2333 ms and opens the dialog. In the wrap case the unsigned
  // difference is 0x200, or 512 ms, which at 0.1 projects 5120 ms.
  const std::vector<Case> cases = {
      {"within 100 ms nothing shows, however small the fraction", 1000, {{1050, 0.001, false, false}, {1100, 0.01, false, false}}},
      {"0.25 at 150 ms takes the cursor only, 0.3 at 700 ms opens the dialog",
       1000,
       {{1150, 0.25, true, false}, {1700, 0.3, true, true}}},
      {"a projected total of 500 ms or less stays quiet", 0, {{200, 0.4, false, false}, {400, 0.8, false, false}}},
      {"a fast start and a slow end", 0, {{50, 0.5, false, false}, {1900, 0.6, true, true}}},
      {"across the wrap of the clock", 0xFFFFFF00u, {{0x00000100u, 0.1, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingObserver observer;
    // Set before the task is built, because the elapsed time is counted from the task's start.
    observer.now = c.startMs;
    ProgressTask task({}, &observer);
    for (const Report& r : c.reports) {
      observer.now = r.atMs;
      task.SetProgress(r.fraction);
      EXPECT_EQ(task.HoldsBusyCursor(), r.busyCursor) << r.fraction;
      EXPECT_EQ(task.ShowsDialog(), r.dialog) << r.fraction;
    }
    // Later reports in a case must not take a second cursor or open a second dialog.
    EXPECT_LE(observer.cursorsTaken, 1);
    EXPECT_LE(observer.dialogsOpened, 1);
  }
}

TEST(ProgressTaskTest, OnceBothShowTheClockIsNoLongerRead) {
  RecordingObserver observer;
  {
    ProgressTask task({}, &observer);
    observer.now = 3000;
    // 3000 ms at 0.1 projects 30 seconds, so this one report brings up both the cursor and the
    // dialog.
    task.SetProgress(0.1);
    ASSERT_TRUE(task.ShowsDialog());
    const int reads = observer.clockReads;
    for (int i = 2; i <= 10; ++i) task.SetProgress(0.1 * i);
    EXPECT_EQ(observer.clockReads, reads);
    // Nine values from the loop and the 0.1 that opened the dialog, which is therefore shown as
    // well.
    EXPECT_EQ(observer.fractions.size(), 10u);  // the dialog saw every new value
  }
  // The dialog goes, then the cursor's level.
  EXPECT_EQ(observer.dialogsClosed, 1);
  EXPECT_EQ(observer.cursorsReleased, 1);
}

TEST(ProgressTaskTest, TheOverallValueNeverGoesBack) {
  // Built without arguments: the range arithmetic needs no observer.
  ProgressTask task;
  task.SetProgress(0.0);
  EXPECT_EQ(task.Value(), 0.0);
  task.SetProgress(0.6);
  task.SetProgress(0.4);  // smaller: ignored
  EXPECT_DOUBLE_EQ(task.Value(), 0.6);
  task.SetSubRange(0.0, 0.5);  // an earlier share reports its end
  // The end of the share from 0 to 0.5 is an overall 0.5, which is below 0.6 and so ignored.
  task.SetProgress(1.0);
  EXPECT_DOUBLE_EQ(task.Value(), 0.6);
}

TEST(ProgressTaskTest, SubRangesNestThroughTheStack) {
  ProgressTask task;
  task.SetSubRange(0.8, 1.0);
  task.SetProgress(0.5);
  // Offset 0.8 plus half of the scale 0.2.
  EXPECT_DOUBLE_EQ(task.Value(), 0.9);

  ProgressTask nested;
  nested.SetSubRange(0.8, 1.0);
  // Makes the current range the frame for the next one, so 0 to 0.5 below means 0.8 to 0.9
  // overall. Without the push it would replace the range instead of dividing it.
  nested.PushRange();
  nested.SetSubRange(0.0, 0.5);
  nested.SetProgress(1.0);
  EXPECT_DOUBLE_EQ(nested.Value(), 0.9);
  nested.PopRange();
  // Popping brings back the outer offset and scale.
  EXPECT_DOUBLE_EQ(nested.Offset(), 0.8);
  EXPECT_DOUBLE_EQ(nested.Scale(), 0.2);
  nested.PopRange();  // empty stack: unchanged
  EXPECT_DOUBLE_EQ(nested.Offset(), 0.8);
  EXPECT_DOUBLE_EQ(nested.Scale(), 0.2);
  EXPECT_EQ(nested.Depth(), 0u);
}

TEST(ProgressTaskTest, TheTextGetsItsFullStopsAlsoWhenTheDialogOpensLater) {
  RecordingObserver observer;
  ProgressTask task({}, &observer);
  task.SetText(L"Delete segment");
  EXPECT_EQ(task.Text(), L"Delete segment...");
  observer.now = 5000;
  task.SetProgress(0.5);
  ASSERT_TRUE(task.ShowsDialog());
  task.SetText(L"Copy");
  // The first text was set before there was a dialog and arrives through OpenDialog; the second
  // arrives through ShowText.
  EXPECT_EQ(observer.texts, (std::vector<std::wstring>{L"Delete segment...", L"Copy..."}));
}

TEST(ProgressTaskTest, WithoutAnObserverNothingShows) {
  // A null observer is allowed: there is no clock to ask and nobody to show anything.
  ProgressTask task({}, nullptr);
  task.SetProgress(0.5);
  EXPECT_FALSE(task.HoldsBusyCursor());
  EXPECT_FALSE(task.ShowsDialog());
}

}  // namespace
