/*
 * Turns notes, controllers, SysEx and system messages into entries of a fixed ring. They all go in
 * through Push, which fills the slot at the write index and then publishes it; channel messages
 * update the channel's record afterwards, and only if the entry got in. Program changes go into
 * the channel's own table instead and raise a pending flag for the pump. A SysEx that resets the
 * device also wipes what the channel records say about it.
 */
#include "engine/midi/midi_port_queue.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "devices/midi/mme_midi_port.h"
#include "engine/midi/midi_reset_messages.h"

MidiPortQueue::MidiPortQueue(std::unique_ptr<MmeMidiPort> port)
    : port_(std::move(port)), entries_(std::make_unique<MidiPortEntry[]>(kCapacity)) {
  ResetChannels();
}

MidiPortQueue::~MidiPortQueue() = default;

std::int32_t MidiPortQueue::Waiting() const noexcept {
  // Adding the capacity keeps the difference positive once the write index has wrapped: write 3
  // and read 2498 give 5 waiting entries.
  return (WriteIndex() - read_.load(std::memory_order_acquire) + kCapacity) % kCapacity;
}

bool MidiPortQueue::Push(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                         std::unique_ptr<std::uint8_t[]> sysEx, std::int64_t length) {
  const std::int32_t write = write_.load(std::memory_order_relaxed);
  const std::int32_t read = read_.load(std::memory_order_acquire);
  const std::int32_t next = (write + 1) % kCapacity;
  // One slot stays free so that equal indices can only mean empty; the ring therefore holds at
  // most 2499 entries.
  if (next == read) return false;  // full: dropped, an owned buffer with it
  MidiPortEntry& entry = entries_[write];
  entry.time = time;
  entry.withdrawn = 0;
  entry.status = status;
  entry.data1 = data1;
  entry.data2 = data2;
  entry.sysEx = std::move(sysEx);
  entry.length = length;
  // In an empty ring any time starts a new order, even one before latestTime_. Otherwise an
  // earlier time leaves latestTime_ at the maximum, and the flag is raised before the index is
  // published, so a consumer that sees the entry can also see the flag.
  if (write == read || time >= latestTime_) {
    latestTime_ = time;
  } else {
    MarkUnsorted();
  }
  write_.store(next, std::memory_order_release);
  return true;
}

void MidiPortQueue::PushChannelMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1,
                                       std::uint8_t data2, std::int64_t length) {
  // A dropped message must not count as sent, so the channel record changes only after a
  // successful push.
  if (!Push(time, status, data1, data2, nullptr, length)) return;
  MidiPortChannelState& channel = channels_[status & 15];
  channel.latestTime = std::max(channel.latestTime, time);
  channel.used = 1;
}

void MidiPortQueue::PushNoteOn(std::int64_t time, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  PushChannelMessage(time, std::uint8_t(0x90 | (channel & 15)), note, velocity, 3);
}

void MidiPortQueue::PushNoteOff(std::int64_t time, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity) {
  if (velocity == 64) {
    PushChannelMessage(time, std::uint8_t(0x90 | (channel & 15)), note, 0, 3);
  } else {
    PushChannelMessage(time, std::uint8_t(0x80 | (channel & 15)), note, velocity, 3);
  }
}

void MidiPortQueue::PushMessage(std::int64_t time, std::uint8_t channel, std::uint8_t status, std::uint8_t data1,
                                std::uint8_t data2) {
  PushChannelMessage(time, std::uint8_t(status | (channel & 15)), data1, data2, 3);
}

void MidiPortQueue::PushShortMessage(std::int64_t time, std::uint8_t channel, std::uint8_t status,
                                     std::uint8_t data1) {
  PushChannelMessage(time, std::uint8_t(status | (channel & 15)), data1, 0, 2);
}

bool MidiPortQueue::PushSystemMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1,
                                      std::int64_t length) {
  return Push(time, status, data1, 0, nullptr, length);
}

void MidiPortQueue::PushSysEx(std::int64_t time, std::unique_ptr<std::uint8_t[]> bytes, std::int64_t length) {
  // Tested before the push, because the buffer is moved away there. A negative length is clamped
  // to 0, since it would turn into a huge size.
  const bool reset = IsDeviceResetMessage(bytes.get(), std::size_t(std::max<std::int64_t>(length, 0)));
  // When the queue is full the device never gets the reset, so its recorded state still holds and
  // is kept.
  if (!Push(time, 0xF0, 0, 0, std::move(bytes), length) || !reset) return;
  deviceMode = 0;
  // A reset stamped 1000000 keeps the chase quiet until 1250000.
  quietUntil = time + kResetQuietMicros;
  // Only the records are forgotten here; pending program changes stay, unlike in ResetChannels.
  ForgetChannels();
}

void MidiPortQueue::PushSysEx(std::int64_t time, const std::uint8_t* bytes, std::int64_t length) {
  std::unique_ptr<std::uint8_t[]> copy;
  if (length > 0) {
    copy = std::make_unique<std::uint8_t[]>(std::size_t(length));
    std::memcpy(copy.get(), bytes, std::size_t(length));
  }
  PushSysEx(time, std::move(copy), length);
}

void MidiPortQueue::ForgetChannels() noexcept {
  for (MidiPortChannelState& channel : channels_) channel.Forget();
}

void MidiPortQueue::ResetChannels() {
  deviceMode = 0;
  ForgetChannels();
  for (MidiProgramTable& table : programs_) table.CancelAll();
}

bool MidiPortQueue::QueueProgramChange(std::uint8_t channel, std::int64_t time, std::uint8_t program,
                                       std::uint8_t bankMsb, std::uint8_t bankLsb) {
  MidiPortChannelState& state = channels_[channel & 15];
  if (!programs_[channel & 15].Push(time, program, bankMsb, bankLsb)) {
    state.program = kNoMidiValue;
    state.bankMsb = kNoMidiValue;
    state.bankLsb = kNoMidiValue;
    // A controller is forgotten only if the dropped change carried its bank byte; otherwise its
    // last value still stands.
    if (bankMsb != kNoMidiValue) state.controller0 = kNoMidiValue;
    if (bankLsb != kNoMidiValue) state.controller32 = kNoMidiValue;
    return false;
  }
  state.program = program;
  if (bankMsb != kNoMidiValue) state.controller0 = state.bankMsb = bankMsb;
  if (bankLsb != kNoMidiValue) state.controller32 = state.bankLsb = bankLsb;
  // Raised after the table push, so a pump that takes the flag finds the entry.
  MarkProgramPending();
  return true;
}
