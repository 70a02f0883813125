#include "engine/devices/midi_input_thread.h"

#include "devices/midi/midi_input_rings.h"
#include "engine/devices/control_surface_ports.h"
#include "engine/devices/engine_devices.h"
#include "engine/devices/midi_input_engine.h"
#include "engine/midi/midi_output_pump.h"
#include "engine/midi/midi_port_queue.h"
#include "engine/streams/stream_buffer.h"

namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kPitchBend = 0xE0;

bool IsNoteKind(std::uint8_t kind) { return kind == kNoteOff || kind == kNoteOn; }

std::uint8_t ClampNote(int note) { return std::uint8_t(note < 0 ? 0 : note > 127 ? 127 : note); }

}  // namespace

MidiInputThread::MidiInputThread(MidiInputEngine& engine, EngineDevices& devices)
    : engine_(engine), devices_(devices) {}

MidiInputThread::~MidiInputThread() {
  Stop();
}

std::uint32_t MidiInputThread::PollInterval() const noexcept {
  if (Fast()) return kFastPollMs;
  for (const auto& input : devices_.MidiInputs())
    if (input->thru.load(std::memory_order_acquire)) return kFastPollMs;
  return kSlowPollMs;
}

bool MidiInputThread::Start() {
  devices_.AttachMidiThread(true);
  if (Thread::Start()) return true;
  devices_.AttachMidiThread(false);
  return false;
}

void MidiInputThread::Run() {
  while (!StopRequested()) {
    if (devices_.PauseRequested()) {
      if (!devices_.WaitWhilePaused(StopEvent())) break;
      continue;
    }
    Step();
    Wait(&wake_, PollInterval());
  }
  devices_.DetachMidiThread();
}

void MidiInputThread::Step() {
  wakeEngine_ = inputActivity_ = outputActivity_ = false;
  const EngineClock::TimeAndFrames now = engine_.NowAndFrames();
  now_ = now.microseconds;
  position_ = now.frames;
  if (!devices_.MidiOutputs().empty()) PumpOutputs();
  if (Fast() && engine_.RenderedHorizonShort(now_)) wakeEngine_ = true;
  ReadInputs();
  FlushSurfaceOutputs();
  if (inputActivity_) lastInput_.store(now_, std::memory_order_release);
  if (outputActivity_) lastOutput_.store(now_, std::memory_order_release);
  if (wakeEngine_) engine_.WakeEngine();
}

void MidiInputThread::PumpOutputs() {
  const std::int64_t offset = engine_.EngineToPortClock();
  for (const auto& queue : devices_.MidiOutputs())
    if (PumpPortQueue(*queue, now_, offset)) outputActivity_ = true;
}

void MidiInputThread::ReadInputs() {
  const auto& inputs = devices_.MidiInputs();
  const std::size_t count = inputs.size();
  std::uint8_t chunk[MidiInputRings::kReadChunk];
  for (std::size_t i = 0; i < count; ++i) {
    MidiInputPort& input = *inputs[i];
    if (input.Port() == nullptr) continue;
    std::size_t taken = 0;
    std::int64_t stamp = 0;
    while (taken < kBytesPerPass) {
      const std::uint32_t n = input.Port()->ReadInput(stamp, chunk);
      if (n == 0) break;
      taken += n;
      chunkStamp_ = stamp;
      for (std::uint32_t b = 0; b < n; ++b) input.ParseByte(chunk[b], chunkStamp_, *this);
    }
    if (input.TakeActivity()) inputActivity_ = true;
    if (taken > 0 && Capturing()) wakeEngine_ = true;
  }
}

void MidiInputThread::FlushSurfaceOutputs() {
  ControlSurfacePorts* surfaces = devices_.Surfaces();
  if (surfaces == nullptr || !surfaces->IsActive()) return;
  for (const auto& queue : devices_.MidiOutputs()) {
    if (!queue->surface || queue->Port() == nullptr) continue;
    surfaces->FlushOutput(*queue->Port());
    queue->Port()->CommitOutput();
  }
}

void MidiInputThread::ParseByte(std::int32_t input, std::uint8_t byte) {
  const auto& inputs = devices_.MidiInputs();
  if (input < 0 || std::size_t(input) >= inputs.size()) return;
  inputs[std::size_t(input)]->ParseByte(byte, chunkStamp_, *this);
  if (inputs[std::size_t(input)]->TakeActivity()) inputActivity_ = true;
}

void MidiInputThread::Record(const MidiInputPort& input, const MidiChannelMessage& message, std::uint8_t data1) {
  MidiInputEventRing& ring = devices_.InputRing();
  MidiInputEvent& slot = ring.NextSlot();
  slot.time = engine_.InputStampToEngineTime(message.stamp);
  slot.portIndex = input.Index();
  slot.status = message.status;
  slot.data1 = data1;
  slot.data2 = message.data2;
  slot.sysEx.reset();
  slot.sysExLength = 0;
  ring.Publish();
}

void MidiInputThread::OnChannelMessage(MidiInputPort& input, const MidiChannelMessage& message) {
  if (input.surface) {
    ControlSurfacePorts* surfaces = devices_.Surfaces();
    const std::uint8_t bytes[3] = {message.status, message.data1, message.data2};
    if (surfaces != nullptr && surfaces->ReceiveMidi(input.Port()->GetName(), bytes, message.length, false)) return;
  }
  if (!input.routing) return;
  const std::uint8_t kind = message.status & 0xF0;
  const std::uint8_t channel = message.status & 0x0F;
  const bool capturing = Capturing();
  bool recorded = false;
  {
    std::lock_guard<std::mutex> hold(input.lock);
    for (auto& route : input.routes) {
      if (!route->Accepts(channel)) continue;
      const std::uint8_t data1 = IsNoteKind(kind) ? ClampNote(message.data1 + route->inputTranspose) : message.data1;
      if (capturing && !recorded) {
        Record(input, message, data1);
        recorded = true;
      }
      if (route->thru) PassThrough(*route, kind, data1, message.data2);
    }
  }
  if (capturing && !recorded) Record(input, message, message.data1);
  inputActivity_ = true;
}

void MidiInputThread::PassThrough(MidiInputRoute& route, std::uint8_t kind, std::uint8_t data1, std::uint8_t data2) {
  std::uint8_t n = data1;
  if (IsNoteKind(kind)) {
    const int note = int(data1) + route.trackTranspose;
    if (note < 0 || note > 127) return;
    n = std::uint8_t(note);
    route.SetHeld(n, kind == kNoteOn && data2 > 0);
  } else if (kind == kPitchBend) {
    route.pitchBent = true;
  }
  const std::uint8_t status = std::uint8_t(kind | (route.channel & 15));
  if (route.outputPort >= 0) {
    const auto& outputs = devices_.MidiOutputs();
    if (std::size_t(route.outputPort) >= outputs.size()) return;
    MmeMidiPort* port = outputs[std::size_t(route.outputPort)]->Port();
    if (port == nullptr) return;
    port->QueueShortMessage(0, status, n, data2);
    port->CommitOutput();
    outputActivity_ = true;
  } else if (route.deviceNode != nullptr) {
    EngineMessage* message = pool_.Allocate();
    message->kind = kMessageMidi;
    message->ramp = 0;
    message->payload.midi = MidiMessageBytes{status, n, data2, route.cable};
    message->sampleTime = devices_.OutputBufferSize() + position_;
    route.deviceNode->Post(message, this);
  }
}

void MidiInputThread::OnSysEx(MidiInputPort& input, std::int64_t stamp, const std::uint8_t* bytes,
                              std::size_t length) {
  if (input.surface) {
    ControlSurfacePorts* surfaces = devices_.Surfaces();
    if (surfaces != nullptr && surfaces->ReceiveMidi(input.Port()->GetName(), bytes, length, true)) return;
  }
  if (!Capturing() || !input.routing) return;
  MidiInputEventRing& ring = devices_.InputRing();
  MidiInputEvent& slot = ring.NextSlot();
  slot.time = engine_.InputStampToEngineTime(stamp);
  slot.portIndex = input.Index();
  slot.status = 0xF0;
  slot.data1 = slot.data2 = 0;
  // The recording's copy; SysEx is rare enough for this thread to allocate.
  slot.sysEx = std::make_unique<std::uint8_t[]>(length);
  std::copy(bytes, bytes + length, slot.sysEx.get());
  slot.sysExLength = std::int64_t(length);
  ring.Publish();
}

void MidiInputThread::OnTransport(MidiInputPort&, MidiTransportCommand command) {
  if (command == MidiTransportCommand::Play) {
    engine_.PostPlayCurrent();
  } else {
    engine_.PostStop();
  }
}
