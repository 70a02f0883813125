#include "app/reactions/transport_request_reaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "devices/hosting/instances/instance_library.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/position_limit.h"
#include "tests/support/model_fixtures.h"

namespace {

using namespace tarvik_test;
using namespace transport_request;

class TransportRequestLog final : public TransportRequestActions {
 public:
  void PostStop() override { calls.push_back("stop"); }
  void SetPosition(Sequence&, std::int64_t ticks) override { calls.push_back("position " + std::to_string(ticks)); }
  void StartPlaying(LockToken&, Sequence&) override { calls.push_back("play"); }
  std::vector<std::string> calls;
};

class TransportRequestReactionTest : public ModelTest {
 protected:
  void SetPlaying(bool playing) {
    if (arrangement->GetPlayTimeline() == nullptr) arrangement->CreatePlayTimeline();
    arrangement->GetPlayTimeline()->playing.store(playing);
  }
  TransportRequest Request(std::uint32_t bits) {
    TransportRequest request;
    request.bits = bits;
    return request;
  }

  Owned<Arrangement> arrangement{new Arrangement(token)};
  TransportRequestLog log;
};

TEST(QuarterNotesToTicks, TruncatesFiniteValuesAndHoldsThemInTheModelsRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double quarterNotes;
    std::optional<std::int64_t> ticks;
  };
  const Case cases[] = {
      {2.5, 40960},
      {0.0, 0},
      {-1.0, -16384},
      {1.0 / 16384.0 * 0.999, 0},
      {-1.5 / 16384.0, -1},
      {1e300, kMaxPosition},
      {-1e300, -kMaxPosition},
      {9.3e18, kMaxPosition},
      {inf, std::nullopt},
      {-inf, std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(QuarterNotesToTicks(c.quarterNotes), c.ticks) << c.quarterNotes;
}

TEST_F(TransportRequestReactionTest, PositionThenPlayInTheFixedOrder) {
  TransportRequest request = Request(kPlay | kReposition);
  request.position = 2.5;
  ApplyTransportRequest(token, request, arrangement.get(), log);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"position 40960", "play"}));
}

TEST_F(TransportRequestReactionTest, StopThenPlayBeforeTheReactionOnlyPlays) {
  InstanceLibrary library;
  library.PostTransportRequest(Request(kStop));
  library.PostTransportRequest(Request(kPlay));
  const TransportRequest merged = library.TakeTransportRequest();
  for (const bool playing : {true, false}) {
    SetPlaying(playing);
    log.calls.clear();
    ApplyTransportRequest(token, merged, arrangement.get(), log);
    // Playing keeps playing (no stop first); stopped starts.
    EXPECT_EQ(log.calls, playing ? std::vector<std::string>{} : std::vector<std::string>{"play"});
  }
}

TEST_F(TransportRequestReactionTest, StopOnlyWhilePlaying) {
  ApplyTransportRequest(token, Request(kStop), arrangement.get(), log);
  EXPECT_TRUE(log.calls.empty());
  SetPlaying(true);
  ApplyTransportRequest(token, Request(kStop), arrangement.get(), log);
  EXPECT_EQ(log.calls, std::vector<std::string>{"stop"});
}

TEST_F(TransportRequestReactionTest, LoopOnMarksModifiedOnlyWhenItChangesTheLoop) {
  SignalProbe loopChanged(arrangement->LoopChanged);
  arrangement->MarkModified(token, false);
  ApplyTransportRequest(token, Request(kLoopOn), arrangement.get(), log);
  EXPECT_TRUE(arrangement->IsLoopEnabled());
  EXPECT_TRUE(arrangement->IsModified());
  EXPECT_EQ(loopChanged.count, 1);

  arrangement->MarkModified(token, false);
  ApplyTransportRequest(token, Request(kLoopOn), arrangement.get(), log);
  EXPECT_FALSE(arrangement->IsModified());
  EXPECT_EQ(loopChanged.count, 1);

  ApplyTransportRequest(token, Request(kLoopOff), arrangement.get(), log);
  EXPECT_FALSE(arrangement->IsLoopEnabled());
  EXPECT_EQ(loopChanged.count, 2);
}

TEST_F(TransportRequestReactionTest, LoopPointsAndPositionFromOutsideValues) {
  TransportRequest request = Request(kLoopStart | kLoopEnd | kReposition);
  request.loopStart = 1.0;
  request.loopEnd = 1e300;
  request.position = std::nan("");
  ApplyTransportRequest(token, request, arrangement.get(), log);
  EXPECT_EQ(arrangement->GetLoopStart(), 16384);
  EXPECT_EQ(arrangement->GetLoopEnd(), kMaxPosition);
  EXPECT_TRUE(log.calls.empty());  // the position was no number

  request.loopStart = std::numeric_limits<double>::infinity();
  request.loopEnd = -std::numeric_limits<double>::infinity();
  ApplyTransportRequest(token, request, arrangement.get(), log);
  EXPECT_EQ(arrangement->GetLoopStart(), 16384);
  EXPECT_EQ(arrangement->GetLoopEnd(), kMaxPosition);
}

TEST_F(TransportRequestReactionTest, PositionsAreIgnoredOnTheSampleTimeBaseAndWithoutASequence) {
  arrangement->SetTickBased(token, false);
  TransportRequest request = Request(kLoopStart | kReposition | kPlay);
  request.loopStart = 3.0;
  request.position = 2.0;
  ApplyTransportRequest(token, request, arrangement.get(), log);
  EXPECT_EQ(arrangement->GetLoopStart(), 0);
  EXPECT_EQ(log.calls, std::vector<std::string>{"play"});

  log.calls.clear();
  ApplyTransportRequest(token, request, nullptr, log);
  EXPECT_TRUE(log.calls.empty());
}

}  // namespace
