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

  Track* track = nullptr;
  Sequence* notes = nullptr;
  std::unique_ptr<EventEditScope> notesScope;
  Track* parametersTrack = nullptr;
  std::deque<NoteEvent*> pendingNotes;  // oldest first; owned while pending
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
