// The render core's metronome: the click node on the master node and the
// MIDI click port, the beats they play, and the transport information of a
// stopped arrangement.

#include <algorithm>

#include "engine/cycle/audio_engine.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/play_timeline.h"
#include "engine/players/arrangement_tempo.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/render_core.h"
#include "engine/streams/stream_buffer.h"
#include "model/arrangement/arrangement.h"

namespace {

ChannelLayout WantedClickLayout(const MetronomeSettings& settings) noexcept {
  return settings.stereo ? kLayoutStereo : kLayoutMono;
}

}  // namespace

std::unique_ptr<SamplePlayerNode> RenderCore::CreateClickNode(ChannelLayout layout) const {
  return std::make_unique<SamplePlayerNode>(layout, click_.sounds.Clicks());
}

void RenderCore::ConnectClick() {
  if (!click_.armed || !metronome.useAudio || masterNode_ == nullptr || click_.node == nullptr) return;
  const ChannelLayout destination = ChannelLayout(metronome.stereo ? 2u << 24 : 1u << 24);
  click_.connected = masterNode_->Connect(click_.node.get(), metronome.audioChannel, destination, 0,
                                          click_.node->Layout());
}

void RenderCore::DisconnectClick() noexcept {
  if (!click_.connected) return;
  if (masterNode_ != nullptr && click_.node != nullptr)
    masterNode_->Disconnect(click_.node.get(), audioEngine_.get());
  click_.connected = false;
}

void RenderCore::ApplySettings(LockToken& token) {
  click_.midiPort = -1;
  if (metronome.useMidi && deviceSet_ != nullptr) {
    const auto outputs = deviceSet_->MidiOutputs();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const MmeMidiPort* port = outputs[i] != nullptr ? outputs[i]->Port() : nullptr;
      if (port == nullptr || !port->IsOpen()) continue;
      if (metronome.midiInterfaceId.empty() || port->GetName() == metronome.midiInterfaceId) {
        click_.midiPort = std::int32_t(i);
        break;
      }
    }
  }
  DisconnectClick();
  const ChannelLayout wanted = WantedClickLayout(metronome);
  if (click_.node != nullptr &&
      (audioEngine_ == nullptr || click_.node->Layout() != wanted || click_.sounds.Folder() != metronome.soundFolder ||
       click_.sounds.Rate() != audioEngine_->SampleRate()))
    click_.node.reset();
  if (click_.node == nullptr && audioEngine_ != nullptr) {
    click_.sounds.Load(metronome.soundFolder, audioEngine_->SampleRate());
    click_.node = CreateClickNode(wanted);
  }
  ConnectClick();
}

void RenderCore::SetMetronomeObject(LockToken& token, DatabaseObject* object) {
  if (object == MetronomeObject()) return;
  metronomeObject_.Set(object);
  MetronomeObjectChanged.Emit();
  if (object != nullptr) {
    if (click_.armed) return;
    click_.armed = true;
    ConnectClick();
    return;
  }
  if (!click_.armed) return;
  click_.armed = false;
  DisconnectClick();
  if (click_.node != nullptr) click_.node->DropPendingClicks();
}

void RenderCore::RestartClick() {
  if (click_.node != nullptr) click_.node->DropPendingClicks();
}

void RenderCore::ClearRouting(LockToken& token) {
  DisconnectClick();
  click_.midiPort = -1;
  PlayerCore::ClearRouting(token);
}

void RenderCore::Rebuild(LockToken& token) {
  PlayerCore::Rebuild(token);
  ApplySettings(token);
}

void RenderCore::Close(LockToken& token) {
  DisconnectClick();
  click_.node.reset();
  PlayerCore::Close(token);
}

NoteOffRecord* RenderCore::PlayMetronomeBeat(LockToken& token, EventPlayer& player, std::uint32_t beat) {
  if (player.object.Get() == nullptr || player.object.Get() != metronomeObject_.Get()) return nullptr;
  const bool downbeat = beat == 0;
  if (audioEngine_ != nullptr && metronome.useAudio && click_.connected) {
    const std::int32_t gain = downbeat ? metronome.gainBar : metronome.gainBeat;
    if (gain != MetronomeSettings::kMinGain) {
      const std::int64_t start =
          std::int64_t(audioEngine_->SampleRate()) * CurrentTime() / 1000000 - audioEngine_->OutputLatency();
      click_.node->QueueClick(start, gain / 100.0, std::int32_t(std::min<std::uint32_t>(beat, 0x7FFFFFFF)));
    }
  }
  MidiPortQueue* queue = metronome.useMidi ? OutputQueue(click_.midiPort) : nullptr;
  if (queue == nullptr) return nullptr;
  const auto channel = std::uint8_t(metronome.midiChannel & 15);
  const auto note = std::uint8_t((downbeat ? metronome.noteBar : metronome.noteBeat) & 127);
  const auto velocity = std::uint8_t((downbeat ? metronome.velocityBar : metronome.velocityBeat) & 127);
  NoteOffRecord* record = freeNoteOffs_.Take();
  record->noteOnId = std::uint32_t(queue->WriteIndex());
  queue->PushNoteOn(CurrentTime(), channel, note, velocity);
  record->noteOnTime = CurrentTime();
  record->deviceNode = nullptr;
  record->portIndex = click_.midiPort;
  record->cable = 0;
  record->channel = channel;
  record->note = note;
  record->releaseVelocity = 64;
  record->noteOffPosition = player.duePosition + 4095;
  record->noteOffTime = 0;
  return record;
}

void RenderCore::PublishTransportInfo(LockToken& token) {
  AudioEngine* engine = audioEngine_.get();
  if (engine == nullptr) return;
  const std::int64_t now = NowInFrames();
  if (auto* arrangement = dynamic_cast<Arrangement*>(PlayedObject())) {
    const PlayTimeline* timeline = arrangement->GetPlayTimeline();
    if (timeline != nullptr && timeline->IsPlaying()) return;
    PostArrangementTempo(token, *engine, *arrangement, arrangement->playPosition.load(std::memory_order_acquire),
                         now, false, true);
    return;
  }
  engine->PostTimeSignature(now, 0.0, 4, 4);
  engine->PostTempo(now, 0, 0.0, 0, 120.0);
}
