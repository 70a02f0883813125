// What the exit waits for, on a clock the test sets: ReWire first, the
// plug-ins only once it is closed, and never a look within 500 ms of the
// last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/app/exit_wait_check.h"

namespace {

// Plays the outside world for the exit wait check: State() hands it callbacks that read these
// fields, so a test changes a field or the clock and the next Tick sees it. The counters record
// how often each callback was asked, which shows looks that the texts alone would not. A test
// calls Start first, as the first interval is measured from there.
struct World {
  bool reWireMayClose = false;
  bool loaderBusy = true;
  std::uint32_t now = 1000;
  int reWireLooks = 0, loaderLooks = 0;
  ExitWaitState State() {
    // The callbacks hold this object's address, so it must outlive the check and must not be moved
    // meanwhile.
    return {[this] {
              ++reWireLooks;
              return reWireMayClose;
            },
            [this] {
              ++loaderLooks;
              return loaderBusy;
            },
            [this] { return now; }};
  }
};

using Look = ExitWaitCheck::Look;

TEST(ExitWaitCheckTest, ReWireFirstThenThePluginsAtMostEveryHalfSecond) {
  World world;
  ExitWaitCheck check(world.State());
  check.Start();
  EXPECT_EQ(check.Texts().first, L"Waiting for the ReWire system to close.");
  EXPECT_EQ(check.Texts().second, L"Please close all ReWire device windows.");

  struct Step {
    std::uint32_t atMs;
    bool reWireMayClose;
    bool loaderBusy;
    Look look;
    const wchar_t* firstLine;
    bool done;
  };
  // A look needs more than 500 ms since the last one that took place; a refused Tick does not
  // restart the wait. So 1501 follows the start at 1000, 2002 follows 1501, and 2503 follows 2002.
  const std::vector<Step> steps = {
      {1500, true, true, Look::kTooSoon, L"Waiting for the ReWire system to close.", false},  // exactly 500 ms
      {1501, false, true, Look::kSame, L"Waiting for the ReWire system to close.", false},
      {1700, true, false, Look::kTooSoon, L"Waiting for the ReWire system to close.", false},
      {2002, true, true, Look::kChanged, L"Waiting for plugins to close.", false},
      {2300, true, false, Look::kTooSoon, L"Waiting for plugins to close.", false},
      {2503, true, false, Look::kChanged, L"", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.atMs);
    world.now = s.atMs;
    world.reWireMayClose = s.reWireMayClose;
    world.loaderBusy = s.loaderBusy;
    EXPECT_EQ(check.Tick(), s.look);
    EXPECT_EQ(check.Texts().first, s.firstLine);
    EXPECT_EQ(check.Done(), s.done);
  }
  // The plug-ins were looked at only after ReWire closed: once at the
  // start's look, then at 2002 and 2503.
  EXPECT_EQ(world.loaderLooks, 3);
  // Looks fall at 1000, 1501, 2002 and 2503, but ReWire is asked only three times: once found
  // closed, it is not asked again.
  EXPECT_EQ(world.reWireLooks, 3);
}

TEST(ExitWaitCheckTest, SettledAtTheStartItEndsAtTheFirstLookOnly) {
  World world;
  world.reWireMayClose = true;
  world.loaderBusy = false;
  ExitWaitCheck check(world.State());
  check.Start();
  EXPECT_TRUE(check.Done());
  // The interval applies even when everything is done; the later look then reports no change, as
  // the texts were already empty.
  EXPECT_EQ(check.Tick(), Look::kTooSoon);
  world.now += 501;
  EXPECT_EQ(check.Tick(), Look::kSame);
  EXPECT_EQ(check.Texts().first, L"");
}

TEST(ExitWaitCheckTest, WithoutAnInstanceLibraryReWireCountsAsClosed) {
  World world;
  ExitWaitState state = world.State();
  state.reWireMayClose = nullptr;
  EXPECT_TRUE(ExitMustWait(state));  // the loader is busy
  // The state's callbacks still read this world, so the change reaches the copy made above.
  world.loaderBusy = false;
  EXPECT_FALSE(ExitMustWait(state));
  ExitWaitCheck check(state);
  check.Start();
  EXPECT_TRUE(check.ReWireClosed());
}

TEST(ExitWaitCheckTest, TheIntervalHoldsAcrossTheClocksWrap) {
  World world;
  world.now = 0xFFFFFF00u;
  ExitWaitCheck check(world.State());
  check.Start();
  // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFF00 = 0x110, or 272. Comparing the
  // two times directly would put the later one first.
  world.now = 0x00000010u;  // 272 ms later
  EXPECT_EQ(check.Tick(), Look::kTooSoon);
  world.now = 0x00000200u;  // 768 ms later
  EXPECT_NE(check.Tick(), Look::kTooSoon);
}

}  // namespace
