#pragma once
// How the metronome clicks: on a MIDI port with two notes and velocities,
// and/or as audio clicks with two gains; the roll-back switch with its
// length in bars and beats, and the folder of the click sounds. The
// application keeps one (the [Metronome] section of the setup file) and
// hands copies to the engine.

#include <cstdint>
#include <string>

struct MetronomeSettings {
  bool useMidi = false;
  std::wstring midiInterfaceId;   // the MIDI output port's name
  std::int32_t midiChannel = 0;   // 0..15
  std::int32_t noteBar = 60;      // 0..127
  std::int32_t noteBeat = 48;     // 0..127
  std::int32_t velocityBar = 127; // 0..127
  std::int32_t velocityBeat = 80; // 0..127
  bool useAudio = true;
  bool stereo = true;
  std::int32_t audioChannel = 0;  // first output channel, 0..126
  std::int32_t gainBar = 0;       // hundredths of a decibel, -4800..1200
  std::int32_t gainBeat = -1000;  // hundredths of a decibel, -4800..1200
  bool rollBack = true;
  std::int32_t rollBackBars = 1;  // 0..99
  std::int32_t rollBackBeats = 0; // 0..99
  std::wstring soundFolder;       // the click sounds

  static constexpr std::int32_t kMinGain = -4800;
  static constexpr std::int32_t kMaxGain = 1200;

  // Store the text when it differs; true when it changed.
  bool SetMidiInterfaceId(const std::wstring& name);
  bool SetSoundFolder(const std::wstring& path);

  friend bool operator==(const MetronomeSettings&, const MetronomeSettings&) = default;
};
