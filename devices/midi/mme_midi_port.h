#pragma once
// One MIDI interface of the multimedia API, opened in one direction. An
// input takes what the driver delivers in its callback (a system thread)
// into lock-free rings that one reading thread empties; an output collects
// time-stamped messages into packets that the shared MidiOutputSender
// plays out on its timer. Devices are found by name: the port's name must
// equal the product name of a device of its direction, unit for unit.
//
// Time stamps are microseconds of the driver's millisecond clock (ms x
// 1000). Failed multimedia calls are logged into the audio status report
// (LogMidiError) and answered with false.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/lists/intrusive_list.h"
#include "devices/midi/midi_driver.h"
#include "devices/midi/midi_input_rings.h"
#include "devices/midi/midi_output_sender.h"

struct MidiOutputPacket;

class MmeMidiPort : public ListNode<MidiSenderLinkTag> {
 public:
  static constexpr std::int32_t kInput = 0;
  static constexpr std::int32_t kOutput = 1;
  static constexpr std::uint32_t kInputBuffers = 10;
  static constexpr std::uint32_t kInputBufferBytes = 512;
  static constexpr std::uint32_t kWireRate = 3125;  // bytes a second of a MIDI cable
  // How long Close waits for queued output before dropping it.
  static constexpr std::uint32_t kCloseDrainMs = 2000;

  // Counts the port as a user of the shared sender and looks the device up.
  MmeMidiPort(MidiDriver& driver, std::int32_t direction, std::wstring name);
  ~MmeMidiPort();
  MmeMidiPort(const MmeMidiPort&) = delete;
  MmeMidiPort& operator=(const MmeMidiPort&) = delete;

  // Reads device `index` of a direction: true (and the index advanced) with
  // its product name in both `name` and `deviceName`; false with
  // `deviceName` emptied when there is no such device.
  static bool GetDeviceName(MidiDriver& driver, bool isOutput, std::uint32_t& index, std::wstring& name,
                            std::wstring& deviceName, bool* isSoftwareSynth = nullptr);

  // Opens the matched device (true at once when already open); an input is
  // started with its SysEx buffers queued and joins the sender's inputs.
  bool Open();
  // Sends or drops what is queued (waiting at most 2 s for a device that
  // does not take it), stops and closes the device and leaves the sender.
  // Also run by the destructor.
  void Close();

  // The multimedia input callback (the driver's thread): fills the rings.
  static void InputCallback(MidiHandle handle, std::uint32_t message, std::uintptr_t instance,
                            std::uintptr_t param1, std::uintptr_t param2);
  // One message's bytes (at most 512) with the stamp of its first byte;
  // 0 for an output port or when nothing waits.
  std::uint32_t ReadInput(std::int64_t& stamp, std::uint8_t* buffer);

  // Output side; each answers false, doing nothing, on an input port.
  // A short message: 0xF0 and 0xF2-0xF7 are refused.
  bool QueueShortMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  // A complete byte stream (SysEx, or channel messages); the port owns
  // `data` from here on, also when the answer is false.
  bool QueueSysEx(std::int64_t time, std::unique_ptr<std::uint8_t[]> data, std::uint32_t length);
  // Hands the current packet to the sender unless more than two seconds of
  // cable time went out in the current window (then false: the packet stays
  // and keeps collecting).
  bool CommitOutput();

  // The sender's tick: hands the returned SysEx buffers back to the driver.
  void RequeueInputBuffers();

  void SetIgnoreDriverStamps(bool ignore) noexcept { ignoreDriverStamps_.store(ignore); }
  std::int32_t Direction() const noexcept { return direction_; }
  bool IsOutput() const noexcept { return direction_ == kOutput; }
  const std::wstring& GetName() const noexcept { return name_; }
  const std::wstring& DeviceName() const noexcept { return deviceName_; }
  bool IsOpen() const noexcept { return input_ != nullptr || output_ != nullptr; }
  MidiHandle OutputHandle() const noexcept { return output_; }
  std::int64_t StartTime() const noexcept { return startTime_.load(std::memory_order_relaxed); }
  std::uint64_t BytesPending() const noexcept { return bytesPending_; }
  MidiOutputSender& Sender() const noexcept { return sender_; }

 private:
  bool OpenInput(std::uint32_t device);
  bool OpenOutput(std::uint32_t device);
  bool StartInput();
  // Undoes a partly opened input.
  void CloseInputDevice();
  void OnInput(std::uint32_t message, std::uintptr_t param1, std::uintptr_t param2) noexcept;
  std::int64_t StampOf(std::uint32_t length, std::uint32_t driverMs) const noexcept;
  // The packet the next message goes into: a new one when there is none,
  // when the current one is full or when `time` is earlier than its last.
  MidiOutputPacket& PacketFor(std::int64_t time);
  void DrainOutput();

  MidiDriver& driver_;
  MidiOutputSender& sender_;
  const std::int32_t direction_;
  const std::wstring name_;
  std::wstring deviceName_;
  MidiHandle input_ = nullptr;
  MidiHandle output_ = nullptr;
  bool closed_ = false;
  std::atomic<bool> ignoreDriverStamps_{false};
  std::atomic<std::int64_t> startTime_{0};  // read by the callback
  MidiBuffer inputHeaders_[kInputBuffers];
  std::uint8_t inputBuffers_[kInputBuffers][kInputBufferBytes] = {};
  std::atomic<bool> buffersReturned_{false};
  MidiInputRings rings_;

  MidiOutputPacket* currentPacket_ = nullptr;
  std::uint32_t rateWindowStart_ = 0;
  std::uint64_t bytesSentInWindow_ = 0;
  std::uint64_t bytesPending_ = 0;
};
