#pragma once
// The engine's second thread. In one loop it reads every open MIDI input
// and parses the bytes (passing them through the input routes to tracks'
// devices, to control surfaces, into the recording ring, or turning remote
// transport into engine commands), pumps due output from the MIDI port
// queues to the ports (100 ms ahead), and wakes the engine thread when the
// rendered material runs short. It polls every 3 ms while the transport
// runs or some input is passed through, else every 20 ms.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/platform/waitable_event.h"
#include "core/threads/thread.h"
#include "engine/devices/midi_input_port.h"
#include "engine/messages/engine_message_pool.h"

class EngineDevices;
class MidiInputEngine;

class MidiInputThread : public Thread, private MidiInputPortEvents {
 public:
  static constexpr std::uint32_t kFastPollMs = 3;
  static constexpr std::uint32_t kSlowPollMs = 20;
  // Bytes taken from one input in one pass (one more chunk may follow).
  static constexpr std::size_t kBytesPerPass = 5000;
  static constexpr std::int64_t kWakeHorizonMicros = 600000;

  MidiInputThread(MidiInputEngine& engine, EngineDevices& devices);
  ~MidiInputThread() override;

  // Starts the thread (Thread::Start) and attaches it to the device set's
  // pause handshake first, so that a pause asked for at once is waited for.
  bool Start();

  // One pass of the loop.
  void Step();
  // Moves due output of every port queue to its port.
  void PumpOutputs();
  // One byte of input i, as if it came in the current chunk.
  void ParseByte(std::int32_t input, std::uint8_t byte);
  void SetChunkStamp(std::int64_t stamp) noexcept { chunkStamp_ = stamp; }

  // Written by the engine thread.
  void SetFast(bool fast) noexcept { fast_.store(fast, std::memory_order_release); }
  void SetCapture(bool capture) noexcept { capture_.store(capture, std::memory_order_release); }
  bool Fast() const noexcept { return fast_.load(std::memory_order_acquire); }
  bool Capturing() const noexcept { return capture_.load(std::memory_order_acquire); }
  void Wake() noexcept { wake_.Set(); }
  // The wait after a pass.
  std::uint32_t PollInterval() const noexcept;

  std::int64_t LastInputActivity() const noexcept { return lastInput_.load(std::memory_order_acquire); }
  std::int64_t LastOutputActivity() const noexcept { return lastOutput_.load(std::memory_order_acquire); }
  EngineMessagePool& MessagePool() noexcept { return pool_; }

 protected:
  void Run() override;

 private:
  void OnChannelMessage(MidiInputPort& input, const MidiChannelMessage& message) override;
  void OnSysEx(MidiInputPort& input, std::int64_t stamp, const std::uint8_t* bytes, std::size_t length) override;
  void OnTransport(MidiInputPort& input, MidiTransportCommand command) override;
  // Passes the message through one thru route.
  void PassThrough(MidiInputRoute& route, std::uint8_t kind, std::uint8_t data1, std::uint8_t data2);
  void Record(const MidiInputPort& input, const MidiChannelMessage& message, std::uint8_t data1);
  void ReadInputs();
  void FlushSurfaceOutputs();

  MidiInputEngine& engine_;
  EngineDevices& devices_;
  WaitableEvent wake_{WaitableEvent::ResetMode::Auto};
  bool wakeEngine_ = false;
  bool inputActivity_ = false;
  bool outputActivity_ = false;
  std::int64_t now_ = 0;
  std::int64_t position_ = 0;
  std::int64_t chunkStamp_ = 0;
  std::atomic<bool> fast_{false};
  std::atomic<bool> capture_{false};
  std::atomic<std::int64_t> lastInput_{0};
  std::atomic<std::int64_t> lastOutput_{0};
  EngineMessagePool pool_;
};
