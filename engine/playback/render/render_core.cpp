/*
 * Sets up the render core with its own recorder as the default capture, fills the recording pools
 * ahead of use, then moves each by at most one record per idle pass to stay within its bounds, and
 * drops recorded data when all players are stopped.
 */
#include "engine/playback/render/render_core.h"

#include "engine/playback/recording/recorder.h"
#include "engine/players/player_factory.h"

// capture_ borrows the recorder's pointer, so recorder_ must stay declared before it.
RenderCore::RenderCore(EngineClock::MillisecondSource clockSource)
    : PlayerCore(clockSource), recorder_(std::make_unique<Recorder>(*this)), capture_(recorder_.get()) {
  SetPlayerFactory(&DefaultPlayerFactory());
}

RenderCore::~RenderCore() {
  DisconnectClick();
  click_.node.reset();
}

void RenderCore::DiscardRecordedData(LockToken& token) { recorder_->DiscardRecordedData(); }

void RenderCore::PrefillPools() {
  PlayerCore::PrefillPools();
  notePool_.FillTo(kRecordingLow);
  controllerPool_.FillTo(kRecordingLow);
  sysExPool_.FillTo(kRecordingLow);
}

void RenderCore::IdleTopUp() {
  notePool_.StepTowards(kRecordingLow, kRecordingHigh, RecordPool<RecordedNote>::Trim::First);
  controllerPool_.StepTowards(kRecordingLow, kRecordingHigh, RecordPool<RecordedController>::Trim::First);
  sysExPool_.StepTowards(kRecordingLow, kRecordingHigh, RecordPool<RecordedSysEx>::Trim::First);
  PlayerCore::IdleTopUp();
}

void RenderCore::StopAllPlayers(LockToken& token) {
  PlayerCore::StopAllPlayers(token);
  DiscardRecordedData(token);
}
