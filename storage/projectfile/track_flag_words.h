#pragma once
// The two flag words of a stored track: word A with the track's switches
// and mixer options, word B with the drum-map mode and which note-map parts
// follow; how a track is turned into them and how words of older files are
// brought to the current meaning.

#include <cstdint>

class Track;

namespace track_word_a {
constexpr std::uint32_t kCustomColour = 1u << 0;
constexpr std::uint32_t kOldAudioTrack = 1u << 1;  // read only by the old-file conversion
constexpr std::uint32_t kBounceEnabled = 1u << 2;
constexpr std::uint32_t kTransposeEnabled = 1u << 3;
constexpr std::uint32_t kRandomTimingEnabled = 1u << 4;
constexpr std::uint32_t kRandomVelocityEnabled = 1u << 5;
constexpr std::uint32_t kUnloadWhenBounced = 1u << 6;
constexpr std::uint32_t kBounceRecord = 1u << 7;
constexpr std::uint32_t kBouncePlayback = 1u << 8;
constexpr std::uint32_t kSolo = 1u << 9;
constexpr std::uint32_t kMute = 1u << 10;
constexpr std::uint32_t kRecordArm = 1u << 11;
constexpr std::uint32_t kLaneMinimized = 1u << 12;
constexpr std::uint32_t kChildTracksCollapsed = 1u << 13;
constexpr std::uint32_t kInputMapBypass = 1u << 14;
constexpr std::uint32_t kDeviceMapBypass = 1u << 15;
constexpr std::uint32_t kLaneHidden = 1u << 16;
constexpr std::uint32_t kChildTracksHidden = 1u << 17;
constexpr std::uint32_t kPluginState = 1u << 18;
constexpr std::uint32_t kUseDeviceName = 1u << 19;
constexpr std::uint32_t kGainEnabled = 1u << 20;
constexpr std::uint32_t kPanEnabled = 1u << 21;
constexpr std::uint32_t kGroupTrack = 1u << 23;
constexpr std::uint32_t kEditorOpen = 1u << 24;
constexpr std::uint32_t kPeakMeter = 1u << 25;
constexpr std::uint32_t kRmsMeter = 1u << 26;
constexpr std::uint32_t kAutomaticSolo = 1u << 27;
constexpr std::uint32_t kRealtimeBounce = 1u << 28;
constexpr std::uint32_t kParameterTrack = 1u << 29;
constexpr std::uint32_t kCompositeTrack = 1u << 30;
constexpr std::uint32_t kSelected = 1u << 31;
}  // namespace track_word_a

namespace track_word_b {
constexpr std::uint32_t kDrumMapMode = 1u << 0;
constexpr std::uint32_t kEnabledNotes = 1u << 1;
constexpr std::uint32_t kSoloNotes = 1u << 2;
constexpr std::uint32_t kMutedNotes = 1u << 3;
constexpr std::uint32_t kNoteMapEntries = 1u << 4;
}  // namespace track_word_b

// Word A of a track as it is written; the plug-in state bit is set when the
// track holds a state of its own.
std::uint32_t ComposeTrackWordA(const Track& track);
// Word B: the drum-map mode, and the note-map parts that differ from a
// fresh map (all notes shown, none soloed or muted, no entries).
std::uint32_t ComposeTrackWordB(const Track& track);

// What the conversion of an old word A needs to know of the track's maps.
struct OldTrackAudio {
  bool deviceMapHasAudio = false;
  bool inputMapHasAudioInput = false;  // audio channels and an input layout
};

// Brings word A of a file of the given format version to today's meaning:
// below 16 the fader controls of audio tracks, below 18 the peak meter of
// tracks with fader controls, below 19 the old bounce-playback-with-arm.
std::uint32_t ConvertOldTrackWordA(std::uint32_t word, unsigned version, const OldTrackAudio& audio) noexcept;
