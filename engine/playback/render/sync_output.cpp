// MIDI time code and timing clock on the MIDI outputs that ask for them.

#include <cstdint>
#include <memory>

#include "engine/midi/midi_port_queue.h"
#include "engine/players/arrangement_player.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"

namespace {

// Every open output queue whose flag is on.
template <class Visit>
void ForEachSyncQueue(const EngineDeviceSet* devices, std::uint8_t MidiPortQueue::*flag, Visit visit) {
  if (devices == nullptr) return;
  for (const std::unique_ptr<MidiPortQueue>& queue : devices->MidiOutputs())
    if (queue != nullptr && (*queue).*flag != 0 && queue->Port() != nullptr && queue->Port()->IsOpen()) visit(*queue);
}

}  // namespace

RenderCore::SyncOutputs RenderCore::SyncOutputState() const {
  SyncOutputs sync;
  ForEachSyncQueue(deviceSet_, &MidiPortQueue::mtc, [&](MidiPortQueue&) { sync.mtc = true; });
  ForEachSyncQueue(deviceSet_, &MidiPortQueue::timingClock, [&](MidiPortQueue&) { sync.clock = true; });
  if (deviceSet_ != nullptr) sync.mtcRateCode = deviceSet_->MtcFrameRate();
  return sync;
}

void RenderCore::SendMtcQuarterFrame(LockToken& token, EventPlayer& player, std::uint8_t byte) {
  ForEachSyncQueue(deviceSet_, &MidiPortQueue::mtc,
                   [&](MidiPortQueue& queue) { queue.PushSystemMessage(CurrentTime(), 0xF1, byte, 2); });
}

void RenderCore::SendMidiClock(LockToken& token, EventPlayer& player) {
  ForEachSyncQueue(deviceSet_, &MidiPortQueue::timingClock,
                   [&](MidiPortQueue& queue) { queue.PushSystemMessage(CurrentTime(), 0xF8, 0, 1); });
}

void RenderCore::SendMtcFullFrame(LockToken& token, EventPlayer& player) {
  const auto* arrangementPlayer = dynamic_cast<const ArrangementPlayer*>(&player);
  if (arrangementPlayer == nullptr) return;
  const std::uint8_t* time = arrangementPlayer->mtcTime;
  const std::uint8_t message[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, time[3], time[2], time[1], time[0], 0xF7};
  ForEachSyncQueue(deviceSet_, &MidiPortQueue::mtc,
                   [&](MidiPortQueue& queue) { queue.PushSysEx(player.origin, message, sizeof message); });
}
