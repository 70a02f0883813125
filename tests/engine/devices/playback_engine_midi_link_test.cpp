// Remote transport from the MIDI input thread reaches the playback engine
// as queued commands.

#include <gtest/gtest.h>

#include "engine/playback/playback_engine.h"
#include "engine/playback/playback_engine_midi_link.h"

namespace {

TEST(PlaybackEngineMidiLink, RemotePlayQueuesOnePlayCurrentAndStopDropsIt) {
  PlaybackEngine engine;
  PlaybackEngineMidiLink link(engine);
  link.PostPlayCurrent();
  link.PostPlayCurrent();
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  ASSERT_NE(queued.First(), nullptr);
  EXPECT_EQ(queued.First()->kind, EngineCommandKind::PlayCurrent);
  EXPECT_EQ(queued.Next(queued.First()), nullptr) << "a second play replaces the first";
  link.PostStop();
  EXPECT_EQ(queued.First()->kind, EngineCommandKind::Stop);
  EXPECT_EQ(queued.Next(queued.First()), nullptr);
}

}  // namespace
