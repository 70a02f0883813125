#pragma once
// The output queue of one MIDI output port of the engine. The engine thread
// (the only producer) queues time-stamped messages ahead of time; the MIDI
// input thread's output pump (the only consumer) moves those that fall due
// to the port. Neither waits: a full queue drops what is pushed. The queue
// also keeps, per channel, what was last sent (for program and bank chase)
// and a small table of pending program changes.
//
// Pushes follow the rules of a single-producer ring: the entry is written,
// then the write index is published with a release store; the consumer
// clears an entry's status when it has used it and publishes its read
// index the same way. Entries queued out of time order raise the unsorted
// flag, which the consumer takes with an atomic exchange so that a push
// racing with the take is never lost.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/midi/midi_port_entry.h"
#include "devices/midi/mme_midi_port.h"
#include "engine/midi/midi_program_table.h"


class MidiPortQueue {
 public:
  static constexpr std::int32_t kCapacity = 2500;
  static constexpr std::int32_t kChannels = 16;
  // How long after a device reset message no chase is sent.
  static constexpr std::int64_t kResetQuietMicros = 250000;

  // Takes the opened port (none in tests of the queue alone).
  explicit MidiPortQueue(std::unique_ptr<MmeMidiPort> port);
  ~MidiPortQueue();
  MidiPortQueue(const MidiPortQueue&) = delete;
  MidiPortQueue& operator=(const MidiPortQueue&) = delete;

  // Producer (engine thread); channel 0-15, time in engine microseconds.
  void PushNoteOn(std::int64_t time, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
  // Release velocity 64 goes out as a note-on with velocity 0, which keeps
  // running status; any other as a note-off with that velocity.
  void PushNoteOff(std::int64_t time, std::uint8_t channel, std::uint8_t note, std::uint8_t velocity);
  void PushMessage(std::int64_t time, std::uint8_t channel, std::uint8_t status, std::uint8_t data1,
                   std::uint8_t data2);
  // A two-byte message (program change, channel pressure).
  void PushShortMessage(std::int64_t time, std::uint8_t channel, std::uint8_t status, std::uint8_t data1);
  // A complete SysEx message: the queue keeps the buffer handed over, or a
  // copy of the one lent. A device reset message makes the port's device
  // state forgotten.
  void PushSysEx(std::int64_t time, std::unique_ptr<std::uint8_t[]> bytes, std::int64_t length);
  void PushSysEx(std::int64_t time, const std::uint8_t* bytes, std::int64_t length);
  // A system real-time or common message of one or two bytes (MTC quarter
  // frame, timing clock); no channel state changes. False when full.
  bool PushSystemMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::int64_t length);
  // Forgets the device state of all channels and cancels every pending
  // program change; the used flags stay.
  void ResetChannels();
  // Queues a program change in the channel's table and records it as the
  // channel's program and bank. When the table is full nothing is queued
  // and the channel's program and bank become unknown, so that the next
  // chase sends them again. False when dropped.
  bool QueueProgramChange(std::uint8_t channel, std::int64_t time, std::uint8_t program, std::uint8_t bankMsb,
                          std::uint8_t bankLsb);

  // Consumer (the output pump).
  std::int32_t ReadIndex() const noexcept { return read_.load(std::memory_order_relaxed); }
  std::int32_t WriteIndex() const noexcept { return write_.load(std::memory_order_acquire); }
  MidiPortEntry& EntryAt(std::int32_t index) noexcept { return entries_[index]; }
  void SetReadIndex(std::int32_t index) noexcept { read_.store(index, std::memory_order_release); }
  // Whether entries were queued out of order since the last take; clears it.
  bool TakeUnsorted() noexcept { return unsorted_.exchange(0, std::memory_order_acq_rel) != 0; }
  void MarkUnsorted() noexcept { unsorted_.store(1, std::memory_order_release); }
  bool TakeProgramPending() noexcept { return programPending_.exchange(0, std::memory_order_acq_rel) != 0; }
  void MarkProgramPending() noexcept { programPending_.store(1, std::memory_order_release); }
  MidiProgramTable& ProgramTable(std::uint8_t channel) noexcept { return programs_[channel & 15]; }

  MmeMidiPort* Port() const noexcept { return port_.get(); }
  MidiPortChannelState& Channel(std::uint8_t channel) noexcept { return channels_[channel & 15]; }
  std::int64_t LatestTime() const noexcept { return latestTime_; }
  bool IsUnsorted() const noexcept { return unsorted_.load(std::memory_order_acquire) != 0; }
  std::int32_t Waiting() const noexcept;

  std::uint8_t mtc = 0;
  std::uint8_t timingClock = 0;
  std::uint8_t trackOutput = 0;
  std::uint8_t surface = 0;
  std::int64_t quietUntil = 0;
  std::uint8_t deviceMode = 0;
  std::int32_t deviceModePresetId = 0;
  std::int32_t deviceModeChangeStamp = 0;

 private:
  // Common to every push; false when the queue was full.
  bool Push(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
            std::unique_ptr<std::uint8_t[]> sysEx, std::int64_t length);
  void PushChannelMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                          std::int64_t length);
  void ForgetChannels() noexcept;

  std::unique_ptr<MmeMidiPort> port_;
  std::unique_ptr<MidiPortEntry[]> entries_;
  std::atomic<std::int32_t> write_{0};
  std::atomic<std::int32_t> read_{0};
  std::array<MidiProgramTable, kChannels> programs_;
  std::array<MidiPortChannelState, kChannels> channels_;
  std::atomic<std::uint8_t> unsorted_{0};
  std::atomic<std::uint8_t> programPending_{0};
  std::int64_t latestTime_ = 0;
};
