#pragma once
// The output pump of the MIDI input thread, for one port queue: moves the
// messages due within the next 100 ms (all due ones, wherever they stand,
// when entries were queued out of order) to the queue's port, drops the
// withdrawn ones, and sends the pending program changes that fell due.

#include <cstdint>

class MidiPortQueue;

// How far ahead of now queued output is handed to the port.
constexpr std::int64_t kMidiPumpAheadMicros = 100000;

// `now` is engine microseconds; an entry's engine time t > 0 goes to the
// port as t + `toSystemOffset` (microseconds of the port's clock), time 0
// as at once. The answer tells whether output that counts as activity
// (everything but quarter frames and clock) was sent.
bool PumpPortQueue(MidiPortQueue& queue, std::int64_t now, std::int64_t toSystemOffset);
