#include "storage/projectfile/track_flag_words.h"

#include "model/tracks/track.h"

namespace {

std::uint32_t If(bool on, std::uint32_t bit) noexcept { return on ? bit : 0u; }

}  // namespace

std::uint32_t ComposeTrackWordA(const Track& track) {
  using namespace track_word_a;
  const TrackProperties& p = track.Properties();
  return If(p.colourEnabled, kCustomColour) | If(track.bounceEnabled, kBounceEnabled) |
         If(p.transposeEnabled, kTransposeEnabled) | If(p.randomTimingEnabled, kRandomTimingEnabled) |
         If(p.randomVelocityEnabled, kRandomVelocityEnabled) | If(p.unloadWhenBounced, kUnloadWhenBounced) |
         If(p.bounceRecord, kBounceRecord) | If(p.bouncePlayback, kBouncePlayback) | If(p.solo, kSolo) |
         If(p.mute, kMute) | If(p.recordArm, kRecordArm) | If(p.laneMinimized, kLaneMinimized) |
         If(p.childTracksCollapsed, kChildTracksCollapsed) | If(p.inputMapBypass, kInputMapBypass) |
         If(p.deviceMapBypass, kDeviceMapBypass) | If(track.laneHidden, kLaneHidden) |
         If(p.childTracksHidden, kChildTracksHidden) | If(track.GetPluginState() != nullptr, kPluginState) |
         If(p.useDeviceName, kUseDeviceName) | If(p.gainEnabled, kGainEnabled) | If(p.panEnabled, kPanEnabled) |
         If(p.groupTrack, kGroupTrack) | If(p.editorOpen, kEditorOpen) | If(p.peakMeter, kPeakMeter) |
         If(p.rmsMeter, kRmsMeter) | If(p.automaticSolo, kAutomaticSolo) | If(p.realtimeBounce, kRealtimeBounce) |
         If(p.parameterTrack, kParameterTrack) | If(p.compositeTrack, kCompositeTrack) | If(p.selected, kSelected);
}

std::uint32_t ComposeTrackWordB(const Track& track) {
  using namespace track_word_b;
  std::uint32_t word = If(track.Properties().drumMapMode, kDrumMapMode);
  if (const NoteMap* map = track.GetNoteMap()) {
    word |= If(!(map->EnabledNotes() == NoteSet::All()), kEnabledNotes) | If(!map->SoloNotes().Empty(), kSoloNotes) |
            If(!map->MutedNotes().Empty(), kMutedNotes) | If(map->EntryCount() > 0, kNoteMapEntries);
  }
  return word;
}

std::uint32_t ConvertOldTrackWordA(std::uint32_t word, unsigned version, const OldTrackAudio& audio) noexcept {
  using namespace track_word_a;
  if (version < 16 && ((word & kOldAudioTrack) != 0 || audio.deviceMapHasAudio || audio.inputMapHasAudioInput))
    word |= kGainEnabled | kPanEnabled;
  if (version < 18 && (word & (kGainEnabled | kPanEnabled)) != 0) word |= kPeakMeter;
  if (version < 19) {
    word &= ~kBounceRecord;
    if ((word & (kBouncePlayback | kRecordArm)) == (kBouncePlayback | kRecordArm))
      word = (word & ~(kBouncePlayback | kRecordArm)) | kBounceRecord | kRealtimeBounce;
  }
  return word;
}
