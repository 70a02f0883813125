#pragma once
// The options of the engine and of recording that the preferences dialog
// edits: the engine's sample format, the format and bit depth of newly
// recorded sound files, the offline render buffer, playback and recording
// switches, take comping and which MIDI message kinds are recorded. The
// application keeps one (the [Preferences] section of the setup file); the
// engine works with the copy it is given.

#include <cstdint>

struct EnginePreferences {
  // The kind and extension of newly recorded sound files.
  enum SoundFileFormat : std::int32_t { kWav = 0, kAif = 1, kAiff = 2 };
  // When recorded takes are turned into comps.
  enum CompConversion : std::int32_t { kCompNever = 0, kCompRecord = 1, kCompLoopRecord = 2 };

  std::int32_t engineSampleFormat = 0;  // 0 float32, 1 float64 (SampleFormat)
  bool multiprocessing = true;
  std::int32_t newSoundFileFormat = kWav;
  // 8, 16, 24, 32 integer widths; -32, -64 float widths; 0 the interface's.
  std::int32_t newSoundBitDepth = 0;
  std::int32_t offlineBufferSize = 0;  // a multiple of 16 in 0..4096
  bool streamMutedSounds = true;
  bool bypassOnOverload = false;
  bool stopPlayAtEnd = true;
  bool disableRecordAtStop = true;
  bool deleteOldestTake = false;
  bool timestampTakes = true;
  std::int32_t compConversion = kCompLoopRecord;
  std::int32_t maxCompTakes = 8;  // 1..99
  bool recordPluginMidiOut = false;
  // Which MIDI messages are recorded.
  bool recordNoteOnOff = true;
  bool recordProgramChange = true;
  bool recordChannelPressure = true;
  bool recordPolyPressure = true;
  bool recordPitchBend = true;
  bool recordControlChange = true;
  bool recordSysEx = true;

  static constexpr std::int32_t kMaxOfflineBufferSize = 4096;

  friend bool operator==(const EnginePreferences&, const EnginePreferences&) = default;
};
