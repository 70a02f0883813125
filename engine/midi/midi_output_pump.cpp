/*
 * Moves due output from a port queue to its port. PumpPortQueue scans the ring from the read
 * index, empties each slot it has dealt with by setting its status to 0, and then advances the
 * read index over the emptied slots. Program changes wait in separate tables per channel and are
 * sent after the queue entries. The port is committed once per group, not per message.
 */
#include "engine/midi/midi_output_pump.h"

#include <algorithm>
#include <utility>

#include "devices/midi/mme_midi_port.h"
#include "engine/midi/midi_port_queue.h"

namespace {

std::int32_t NextIndex(std::int32_t i) { return (i + 1) % MidiPortQueue::kCapacity; }

// Hands one due entry to the port; true when something was queued.
bool SendEntry(MmeMidiPort& port, MidiPortEntry& entry, std::int64_t toSystemOffset, bool& activity) {
  const std::int64_t length = std::exchange(entry.length, 0);
  const std::int64_t time = entry.time > 0 ? entry.time + toSystemOffset : 0;
  if (entry.sysEx != nullptr) {
    port.QueueSysEx(time, std::move(entry.sysEx), std::uint32_t(length));
  } else {
    port.QueueShortMessage(time, entry.status, entry.data1, entry.data2);
  }
  if (entry.status != 0xF1 && entry.status != 0xF8) activity = true;
  return true;
}

// Marks the queue unsorted again when the entries left behind are still
// out of order.
void RecheckOrder(MidiPortQueue& queue) {
  // Compares each remaining entry with the latest time before it: 10, 30, 20 marks the queue, 10,
  // 20, 30 does not. The first entry has nothing to be compared with.
  std::int64_t latest = 0;
  bool first = true;
  for (std::int32_t i = queue.ReadIndex(); i != queue.WriteIndex(); i = NextIndex(i)) {
    const MidiPortEntry& entry = queue.EntryAt(i);
    if (entry.status == 0) continue;
    if (!first && entry.time < latest) {
      queue.MarkUnsorted();
      return;
    }
    latest = first ? entry.time : std::max(latest, entry.time);
    first = false;
  }
}

bool SendDuePrograms(MidiPortQueue& queue, MmeMidiPort* port, std::int64_t now, bool& activity) {
  bool sent = false;
  for (std::uint8_t channel = 0; channel < MidiPortQueue::kChannels; ++channel) {
    MidiProgramTable& table = queue.ProgramTable(channel);
    while (const ProgramChangeEntry* entry = table.Front()) {
      const std::uint8_t program = entry->program.load(std::memory_order_relaxed);
      // A cancelled entry is popped without waiting for its time, so it cannot hold up those
      // behind it.
      if ((program & kProgramCancelled) == 0) {
        // There is no look-ahead here: programs are sent with time 0, at once, so they must wait
        // until their time has come. The first one still ahead ends the channel's turn and marks
        // the queue for a later pump.
        if (entry->time > now) {
          queue.MarkProgramPending();
          break;
        }
        if (port != nullptr) {
          const auto control = std::uint8_t(0xB0 | channel);
          // Bank selects come first because a device applies them with the program change that
          // follows.
          if (entry->bankMsb != kNoMidiValue) port->QueueShortMessage(0, control, 0, entry->bankMsb);
          if (entry->bankLsb != kNoMidiValue) port->QueueShortMessage(0, control, 32, entry->bankLsb);
          port->QueueShortMessage(0, std::uint8_t(0xC0 | channel), program, 0);
          sent = true;
        }
        activity = true;
      }
      table.Pop();
    }
  }
  return sent;
}

}  // namespace

bool PumpPortQueue(MidiPortQueue& queue, std::int64_t now, std::int64_t toSystemOffset) {
  MmeMidiPort* port = queue.Port();
  bool activity = false;
  bool queued = false;
  const bool unsorted = queue.TakeUnsorted();
  // Read once, so that entries queued during the scan are left for the next pump.
  const std::int32_t write = queue.WriteIndex();
  for (std::int32_t i = queue.ReadIndex(); i != write; i = NextIndex(i)) {
    MidiPortEntry& entry = queue.EntryAt(i);
    if (entry.status == 0) continue;
    if (entry.withdrawn == 0) {
      if (entry.time > now + kMidiPumpAheadMicros) {
        // In a sorted queue nothing behind a late entry can be due: with now = 0, an entry at
        // 150000 ends the scan. In an unsorted one an entry at 50000 may still follow it.
        if (!unsorted) break;
        continue;
      }
      if (port != nullptr) queued |= SendEntry(*port, entry, toSystemOffset, activity);
    }
    // Withdrawn entries, and all due ones when there is no port, come here unsent and are dropped.
    entry.sysEx.reset();
    entry.status = 0;
  }
  // Stops at the first waiting entry: after sent, waiting, sent, the third slot stays emptied but
  // is passed only by a later pump.
  std::int32_t read = queue.ReadIndex();
  while (read != write && queue.EntryAt(read).status == 0) read = NextIndex(read);
  queue.SetReadIndex(read);
  if (queued) port->CommitOutput();
  if (unsorted) RecheckOrder(queue);
  // SendDuePrograms answers true only when it has used a port, so port is not null in the commit.
  if (queue.TakeProgramPending() && SendDuePrograms(queue, port, now, activity)) port->CommitOutput();
  return activity;
}
