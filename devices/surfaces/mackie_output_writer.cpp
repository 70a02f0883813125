#include "devices/surfaces/mackie_output_writer.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "devices/surfaces/mackie_device_link.h"
#include "devices/surfaces/mackie_output_state.h"
#include "devices/surfaces/surface_midi_output.h"

namespace {

void Queue(SurfaceMidiOutput& port, const std::vector<std::uint8_t>& bytes) {
  auto data = std::make_unique<std::uint8_t[]>(bytes.size());
  std::memcpy(data.get(), bytes.data(), bytes.size());
  port.QueueBytes(std::move(data), std::uint32_t(bytes.size()));
}

// Bytes after a status byte; queued only when pairs were added.
class RunningStatusBatch {
 public:
  explicit RunningStatusBatch(std::uint8_t status) : bytes_{status} {}
  void Add(std::uint8_t a, std::uint8_t b) {
    bytes_.push_back(a);
    bytes_.push_back(b);
  }
  void Add(std::uint8_t a) { bytes_.push_back(a); }
  void QueueOn(SurfaceMidiOutput& port) const {
    if (bytes_.size() > 1) Queue(port, bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

void WriteFaders(MackieOutputState& state, SurfaceMidiOutput& port) {
  const std::uint32_t dirty = state.TakeFaderDirty();
  for (int i = 0; i < MackieOutputState::kFaders; ++i) {
    if ((dirty >> i & 1) == 0) continue;
    const std::uint16_t position = state.Fader(i);
    port.QueueShort(std::uint8_t(0xE0 + i), std::uint8_t(position << 4 & 0x7F), std::uint8_t(position >> 3 & 0x7F));
  }
}

void WriteLeds(MackieOutputState& state, SurfaceMidiOutput& port) {
  RunningStatusBatch batch(0x90);
  for (int word = 0; word < 4; ++word) {
    const std::uint32_t dirty = state.TakeLedDirty(word);
    for (int bit = 0; bit < 32; ++bit) {
      const int note = word * 32 + bit;
      if ((dirty >> bit & 1) != 0 && note < MackieOutputState::kLeds) batch.Add(std::uint8_t(note), state.Led(note));
    }
  }
  batch.QueueOn(port);
}

void WriteRings(MackieOutputState& state, SurfaceMidiOutput& port) {
  RunningStatusBatch batch(0xB0);
  const std::uint32_t dirty = state.TakeRingDirty();
  for (int i = 0; i < MackieOutputState::kStrips; ++i)
    if ((dirty >> i & 1) != 0) batch.Add(std::uint8_t(0x30 + i), state.Ring(i));
  batch.QueueOn(port);
}

void WriteDisplay(MackieOutputState& state, SurfaceMidiOutput& port) {
  RunningStatusBatch batch(0xB0);
  const std::uint32_t dirty = state.TakeDisplayDirty();
  for (int i = 0; i < MackieOutputState::kDisplayChars; ++i)
    if ((dirty >> i & 1) != 0) batch.Add(std::uint8_t(0x4B - i), std::uint8_t(state.DisplayChar(i)) & 0x7F);
  batch.QueueOn(port);
}

void WriteMeterModes(MackieOutputState& state, const MackieDeviceLink& link, bool mixerMode,
                     SurfaceMidiOutput& port) {
  if (!link.IsIdentified()) return;
  const std::uint32_t dirty = state.TakeMeterModeDirty();
  for (int i = 0; i < MackieOutputState::kStrips; ++i) {
    if ((dirty >> i & 1) == 0) continue;
    std::vector<std::uint8_t> message = link.Message(MackieDeviceLink::kMeterMode);
    message.push_back(std::uint8_t(i));
    message.push_back(mixerMode ? state.MeterMode(i) : std::uint8_t{1});
    message.push_back(0xF7);
    Queue(port, message);
  }
}

void WriteMeters(MackieOutputState& state, SurfaceMidiOutput& port) {
  const std::uint32_t levels = state.TakeMeterDirty();
  const std::uint32_t overloads = state.TakeOverloadDirty();
  RunningStatusBatch batch(0xD0);
  for (int i = 0; i < MackieOutputState::kStrips; ++i) {
    if ((levels >> i & 1) != 0) batch.Add(std::uint8_t(i << 4 | state.MeterLevel(i)));
    if ((overloads >> i & 1) != 0) batch.Add(std::uint8_t(i << 4 | (state.Overloaded(i) ? 0x0E : 0x0F)));
  }
  batch.QueueOn(port);
}

void WriteLcd(MackieOutputState& state, const MackieDeviceLink& link, SurfaceMidiOutput& port) {
  if (!state.LcdDirty()) return;
  if (!link.IsIdentified()) {
    state.TakeLcdDirty();
    return;
  }
  std::unique_lock hold(state.LcdLock(), std::try_to_lock);
  if (!hold.owns_lock()) return;  // the next send tries again
  state.TakeLcdDirty();
  int first = 0;
  int last = 0;
  if (!state.TakeLcdChange(first, last)) return;
  std::vector<std::uint8_t> message = link.Message(MackieDeviceLink::kLcdText);
  message.push_back(std::uint8_t(first));
  const std::string_view text = state.LcdText();
  for (int i = first; i <= last; ++i) message.push_back(std::uint8_t(text[std::size_t(i)]) & 0x7F);
  hold.unlock();
  message.push_back(0xF7);
  Queue(port, message);
}

}  // namespace

void WriteMackieOutput(MackieOutputState& state, MackieDeviceLink& link, bool mixerMode, SurfaceMidiOutput& port) {
  if (link.TakeQueriesDue())
    for (const std::uint8_t model : kMackieQueryModels) Queue(port, MackieDeviceLink::Query(model));
  if (link.TakeReplyDue()) Queue(port, link.ConnectionReply());
  WriteFaders(state, port);
  WriteLeds(state, port);
  WriteRings(state, port);
  WriteDisplay(state, port);
  WriteMeterModes(state, link, mixerMode, port);
  WriteMeters(state, port);
  WriteLcd(state, link, port);
}
