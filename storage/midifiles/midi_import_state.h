#pragma once
// What a Standard MIDI File import keeps while it reads: the arrangement
// being built and its edit scope, the device mapping of each MIDI channel
// and, per channel, the objects and running values of the track chunk being
// read.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

class DeviceMap;
class EventEditScope;
class Folder;
class Parameter;
class Sequence;
class Arrangement;
class Track;
struct NoteEvent;

inline constexpr std::uint8_t kUnsetMidiByte = 0xFF;
inline constexpr int kMidiChannels = 16;

// A note that has started and not yet ended, with the MIDI tick it started at.
struct MidiPendingNote {
  NoteEvent* note = nullptr;  // owned while pending
  std::uint64_t tick = 0;
};

// A parameter found for a kind of controller message, and the curve of its
// values in the current track chunk.
struct MidiCurveSlot {
  Parameter* parameter = nullptr;  // kept for the whole import
  Sequence* curve = nullptr;       // only within one track chunk
};

struct MidiChannelState {
  MidiChannelState();
  ~MidiChannelState();
  MidiChannelState(const MidiChannelState&) = delete;
  MidiChannelState& operator=(const MidiChannelState&) = delete;

  // Clears what belongs to one track chunk; the slots' parameters stay.
  void ResetForChunk();
  // Clears everything, the slots' parameters too, as at the end of an import.
  void ResetForImport();
  // Frees the notes still waiting for their note-off.
  void FreePendingNotes();

  // Calls f on every curve slot: channel pressure, pitch bend, program
  // change, then the poly-pressure and controller slots.
  template <class Slot, class F>
  static void ForEachSlotOf(Slot& state, F f) {
    f(state.channelPressure);
    f(state.pitchBend);
    f(state.programChange);
    for (auto& slot : state.polyPressure) f(slot);
    for (auto& slot : state.controlChange) f(slot);
  }
  template <class F>
  void ForEachSlot(F f) { ForEachSlotOf(*this, f); }
  template <class F>
  void ForEachSlot(F f) const { ForEachSlotOf(*this, f); }

  Track* track = nullptr;
  Sequence* notes = nullptr;
  std::unique_ptr<EventEditScope> notesScope;
  Track* parametersTrack = nullptr;
  std::deque<MidiPendingNote> pendingNotes;  // oldest first
  std::uint8_t initialProgram = kUnsetMidiByte;
  std::uint8_t bankMsbAtProgram = kUnsetMidiByte;
  std::uint8_t bankLsbAtProgram = kUnsetMidiByte;
  std::uint8_t bankMsb = kUnsetMidiByte;
  std::uint8_t bankLsb = kUnsetMidiByte;
  MidiCurveSlot channelPressure;
  MidiCurveSlot pitchBend;
  MidiCurveSlot programChange;
  std::array<MidiCurveSlot, 128> polyPressure;
  std::array<MidiCurveSlot, 128> controlChange;
};

struct MidiImportState {
  MidiImportState();
  ~MidiImportState();

  std::uint16_t division = 0;
  Arrangement* arrangement = nullptr;
  std::unique_ptr<EventEditScope> scope;
  bool nameUnnamedTracks = false;
  bool needsMasterFrame = false;
  DeviceMap* audioDeviceMap = nullptr;
  std::array<DeviceMap*, kMidiChannels> channelMaps{};
  Folder* scratchFolder = nullptr;
  std::array<MidiChannelState, kMidiChannels> channels;
};
