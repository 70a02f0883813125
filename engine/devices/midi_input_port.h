#pragma once
// One opened MIDI input of the engine's device set: the port, what it is
// used for (tracks and recording, control surfaces), the parser state of
// its byte stream, and the routes the render core built for it.
//
// The route lists are guarded by the lock: the render core rewrites them
// on the engine thread, the MIDI input thread walks them for every message.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/midi/mme_midi_port.h"
#include "engine/devices/midi_input_route.h"
#include "engine/midi/midi_input_parser.h"

class MidiInputPort;

// What receives the complete messages of an input; the MIDI input thread.
class MidiInputPortEvents {
 public:
  virtual ~MidiInputPortEvents() = default;
  virtual void OnChannelMessage(MidiInputPort& input, const MidiChannelMessage& message) = 0;
  virtual void OnSysEx(MidiInputPort& input, std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) = 0;
  virtual void OnTransport(MidiInputPort& input, MidiTransportCommand command) = 0;
};

class MidiInputPort final : private MidiInputEvents {
 public:
  // Takes the opened port; `index` is the input's place in the device set.
  MidiInputPort(std::unique_ptr<MmeMidiPort> port, std::int32_t index, MidiTransportFilter transport = {});
  ~MidiInputPort() override;
  MidiInputPort(const MidiInputPort&) = delete;
  MidiInputPort& operator=(const MidiInputPort&) = delete;

  // One byte of the input's stream; complete messages go to `events`.
  void ParseByte(std::uint8_t byte, std::int64_t chunkStamp, MidiInputPortEvents& events);
  bool TakeActivity() noexcept { return parser_.TakeActivity(); }

  MmeMidiPort* Port() const noexcept { return port_.get(); }
  std::int32_t Index() const noexcept { return index_; }
  const MidiTransportFilter& Transport() const noexcept { return transport_; }
  void SetTransport(MidiTransportFilter transport) noexcept;

  bool routing = false;
  bool surface = false;

  // The routes (under the lock).
  std::mutex lock;
  std::vector<std::unique_ptr<MidiInputRoute>> routes;
  std::vector<std::unique_ptr<MidiInputRoute>> heldRoutes;
  std::atomic<bool> thru{false};

 private:
  void OnChannelMessage(const MidiChannelMessage& message) override;
  void OnSysEx(std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) override;
  void OnTransport(MidiTransportCommand command) override;

  std::unique_ptr<MmeMidiPort> port_;
  std::int32_t index_;
  MidiTransportFilter transport_;
  MidiInputParser parser_;
  MidiInputPortEvents* events_ = nullptr;
};
