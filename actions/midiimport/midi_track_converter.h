#pragma once
// The events of one track chunk, in file order: delta times, running
// status, meta events, System Exclusive and channel messages, with the two
// order marks that keep messages of one MIDI tick in file order. Reads are
// bounded by the chunk; an event that runs past its end ends the chunk.

#include <cstdint>

#include "core/project_lock.h"
#include "storage/midifiles/midi_chunk_reader.h"
#include "storage/midifiles/midi_import_state.h"

class MidiFile;
class MidiFileImport;
struct TempoEvent;

class MidiTrackConverter {
 public:
  MidiTrackConverter(LockToken& token, MidiFile& file, MidiFileImport& import);

  void Run(const std::uint8_t* data, std::size_t size);
  bool MadeTempo() const noexcept { return lastTempo_ != nullptr; }

 private:
  bool ReadEvent(MidiChunkReader& reader);  // false: the chunk ends
  bool ReadMeta(MidiChunkReader& reader);
  bool ReadSysEx(MidiChunkReader& reader, bool addStart);
  bool ReadChannelMessage(MidiChunkReader& reader, std::uint8_t status);
  void Meta(std::uint8_t type, const std::uint8_t* data, std::uint32_t length);
  void Tempo(const std::uint8_t* data, std::uint32_t length);
  void TimeSignature(const std::uint8_t* data, std::uint32_t length);
  void Marker(const std::uint8_t* data, std::uint32_t length);
  void Copyright(const std::uint8_t* data, std::uint32_t length);
  TempoEvent* TakeTempoAtPosition();
  void PutTempo(TempoEvent* event);
  void SysEx(const std::uint8_t* bytes, std::uint32_t length, bool addStart);

  // Channel messages (midi_channel_messages.cpp).
  void ChannelMessage(std::uint8_t status, std::uint8_t first, std::uint8_t second);
  void NoteOn(int channel, std::uint8_t note, std::uint8_t velocity);
  void NoteOff(int channel, std::uint8_t note, std::uint8_t releaseVelocity);
  // Returns the position of the point it added.
  std::int64_t PointValue(MidiCurveSlot& slot, int channel, std::uint8_t kind, std::uint8_t number,
                          std::int32_t value);
  void ProgramChange(int channel, std::uint8_t program);

  // Positions of SysEx and controller-type messages, and of notes.
  std::int64_t TakeControlPosition();
  std::int64_t TakeNotePosition();

  LockToken& token_;
  MidiFile& file_;
  MidiImportState& state_;
  MidiFileImport& import_;
  std::uint64_t ticks_ = 0;
  std::int64_t position_ = 0;
  std::int64_t markA_ = 0;
  std::int64_t markB_ = 0;
  std::uint8_t runningStatus_ = 0;  // 0: none
  std::uint8_t currentChannel_ = kUnsetMidiByte;
  TempoEvent* lastTempo_ = nullptr;
};
