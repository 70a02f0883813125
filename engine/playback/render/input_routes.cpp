// The input routes the MIDI input thread passes live input through: built
// from the played arrangement's tracks at the end of every routing
// rebuild, cleared with the routing. Routes that still hold sounding notes
// are set aside and reused when an equal route is built again; otherwise
// their notes get note-offs, so that no note hangs when the routing
// changes.

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/midi/mme_midi_port.h"
#include "engine/cycle/audio_engine.h"
#include "engine/devices/midi_input_port.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/playback/render/routing_core.h"
#include "engine/streams/stream_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint8_t kReleaseVelocity = 64;

bool HasPresetWarning(const Track& track) { return ((track.Derived().warnings >> 8) & 0xFF) != 0; }

// A track whose plug-ins are unloaded while its bounce plays takes no input.
bool IsInactive(const Track& track) { return track.Derived().unloaded; }

// The track's input mapping, or the arrangement's automatic MIDI input for
// the automatic input track; only a MIDI input mapping counts.
const DeviceMap* InputSourceOf(const Track& track, const Arrangement& arrangement) {
  const DatabaseObject* map = track.GetInputMap();
  if (map == nullptr && arrangement.GetAutoInputTrack() == &track && arrangement.IsAutoInputMidi())
    map = arrangement.GetAutoMidiInputMap();
  const DeviceMap* source = AsDeviceMap(map);
  return source != nullptr && source->IsMidiInputMap() ? source : nullptr;
}

// Takes an equal held route back (keeping its held notes) or the new one.
std::unique_ptr<MidiInputRoute> ReuseHeld(MidiInputPort& input, std::unique_ptr<MidiInputRoute> route) {
  for (auto it = input.heldRoutes.begin(); it != input.heldRoutes.end(); ++it) {
    if (!(*it)->SameRouteAs(*route)) continue;
    std::unique_ptr<MidiInputRoute> held = std::move(*it);
    input.heldRoutes.erase(it);
    return held;
  }
  return route;
}

}  // namespace

void RoutingCore::SetInputRoutesAside(bool keepLocked) {
  presetWatches_.clear();
  if (deviceSet_ == nullptr) return;
  for (const auto& input : deviceSet_->MidiInputs()) {
    input->lock.lock();
    for (auto& route : input->routes) {
      if (route->thru && route->HoldsSomething()) {
        input->heldRoutes.push_back(std::move(route));
      } else {
        route->track.Reset();
      }
    }
    input->routes.clear();
    input->thru.store(false, std::memory_order_release);
    if (!keepLocked) input->lock.unlock();
  }
}

void RoutingCore::ClearInputRoutes(LockToken& token) {
  SetInputRoutesAside(false);
  ReleaseHeldInputNotes();
}

void RoutingCore::BuildInputRoutes(LockToken& token) {
  SetInputRoutesAside(true);
  PresetsChanged.DisconnectFromAll();
  auto* arrangement = dynamic_cast<Arrangement*>(PlayedObject());
  const auto inputs = deviceSet_ != nullptr ? deviceSet_->MidiInputs()
                                            : std::span<const std::unique_ptr<MidiInputPort>>{};
  for (Track* t = arrangement ? arrangement->FirstListedTrack() : nullptr; t != nullptr;
       t = arrangement->TrackAfter(t)) {
    const DeviceMap* m = AsDeviceMap(t->GetDeviceMap());
    if (IsInactive(*t) || m == nullptr || (!m->IsPluginOrReWire() && !m->HasMidiOutput())) continue;
    const Preset* preset = HasPresetWarning(*t) ? nullptr : AsPreset(t->GetPreset());
    std::int32_t out = -1;
    HostedDevice* device = nullptr;
    if (m->IsPluginOrReWire()) {
      device = FindDeviceInstance(token, *t);
      if (device != nullptr && preset != nullptr) {
        ChasePresetOnDevice(token, *device, *t, *m, preset);
        AddPresetWatch(*t, *preset, true);
      }
    } else {
      out = FindOutputPort(*m);
      if (out >= 0 && preset != nullptr) {
        ChasePresetOnPort(token, 0, out, *m, preset);
        AddPresetWatch(*t, *preset, false);
      }
    }
    if (out < 0 && device == nullptr) continue;
    const DeviceMap* first = InputSourceOf(*t, *arrangement);
    const DeviceMap* sources[2] = {first, m->HasMidiInput() && m != first ? m : nullptr};
    for (const DeviceMap* s : sources) {
      if (s == nullptr) continue;
      const std::int32_t p = FindInputPort(*s);
      if (p < 0) continue;
      if (s->FiltersOnChannel() && s->GetInputChannel() > 15) continue;
      auto route = std::make_unique<MidiInputRoute>();
      route->track.Set(t);
      route->channelMask = s->FiltersOnChannel() ? std::uint16_t(1u << s->GetInputChannel()) : 0xFFFF;
      route->inputTranspose = s->GetInputTranspose();
      route->trackTranspose = t->GetTotalTranspose();
      route->outputPort = out;
      route->deviceNode = device != nullptr ? device->Port() : nullptr;
      route->cable = m->GetReWireBus();
      route->channel = m->GetOutputChannel() & 15;
      route->thru = s == m ? m->IsThru() && !t->Properties().deviceMapBypass : !t->Properties().inputMapBypass;
      MidiInputPort& input = *inputs[std::size_t(p)];
      input.routes.push_back(ReuseHeld(input, std::move(route)));
      if (input.routes.back()->thru) input.thru.store(true, std::memory_order_release);
    }
  }
  for (const auto& input : inputs) input->lock.unlock();
  ReleaseHeldInputNotes();
}

// A route that loses its device passes nothing on, and a held one sends
// no note-offs to a node that is gone.
void RoutingCore::ForgetDevice(LockToken& /*token*/, StreamBuffer* deviceNode) {
  if (deviceSet_ == nullptr || deviceNode == nullptr) return;
  for (const auto& input : deviceSet_->MidiInputs()) {
    std::lock_guard<std::mutex> hold(input->lock);
    for (auto* routes : {&input->routes, &input->heldRoutes})
      for (auto& route : *routes)
        if (route->deviceNode == deviceNode) route->deviceNode = nullptr;
  }
}

void RoutingCore::ReleaseHeldInputNotes() {
  if (deviceSet_ == nullptr) return;
  for (const auto& input : deviceSet_->MidiInputs()) {
    std::vector<std::unique_ptr<MidiInputRoute>> held;
    {
      std::lock_guard<std::mutex> hold(input->lock);
      held.swap(input->heldRoutes);
    }
    for (auto& route : held) {
      const std::uint8_t channel = route->channel & 15;
      if (route->deviceNode != nullptr) {
        const std::int64_t at = NowInFrames() + (audioEngine_ ? std::int64_t(audioEngine_->BlockSize()) : 0);
        const auto post = [&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
          EngineMessage* message = messagePool_.Allocate();
          message->kind = kMessageMidi;
          message->ramp = 0;
          message->sampleTime = at;
          message->payload.midi = MidiMessageBytes{status, data1, data2, route->cable};
          route->deviceNode->Post(message, this);
        };
        for (int n = 0; n < 128; ++n)
          if (route->IsHeld(std::uint8_t(n))) post(std::uint8_t(0x80 | channel), std::uint8_t(n), kReleaseVelocity);
        if (route->pitchBent) post(std::uint8_t(0xE0 | channel), 0x00, 0x40);
      } else if (MidiPortQueue* queue = OutputQueue(route->outputPort)) {
        for (int n = 0; n < 128; ++n)
          if (route->IsHeld(std::uint8_t(n))) queue->PushNoteOff(0, channel, std::uint8_t(n), kReleaseVelocity);
        if (route->pitchBent) queue->PushMessage(0, channel, 0xE0, 0, 64);
      }
      route->track.Reset();
    }
  }
}
