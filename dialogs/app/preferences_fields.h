/*
 * Ties control ids to the values behind them in constant tables, which lets code loop over rows
 * instead of naming each control. Check box, text and number rows hold pointers to members: the
 * row names the member and the caller supplies the object. Plain numbers go straight to
 * PreferencesValues, while engine and metronome numbers stop in PreferencesFields until
 * PlanPreferencesApply converts them. Page numbers in the path table are positions in the page
 * list, so the two have to change together.
 */
#pragma once
// Which control of the Preferences dialog shows which value: the pages in
// tab order, the path fields with their warning rule and page, the folder
// buttons with their chooser titles, the metronome fields each output
// switch enables, and the check boxes, text fields and number fields with
// the values they show and their ranges.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/catalogue/text_ids.h"
#include "dialogs/app/preferences_dialog.h"

namespace preferences_fields {

// The position in this array is the page number used elsewhere: kPathFields gives 3 for the sound
// folder, the metronome page, and PreferencesStartPage returns 2, 3 and 4 for Play/Record,
// Metronome and Plugins. Moving or inserting a page means changing those numbers too.
inline constexpr int kPageIds[] = {PreferencesDialog::kProjectsPageId,   PreferencesDialog::kEnginePageId,
                            PreferencesDialog::kPlayRecordPageId, PreferencesDialog::kMetronomePageId,
                            PreferencesDialog::kPluginsPageId,    PreferencesDialog::kEditorsPageId,
                            PreferencesDialog::kAppearancePageId};

// The path fields in their order, whether an empty one warns, and the page.
struct PathFieldInfo {
  int id;
  bool emptyWarns;
  // Zero-based position in kPageIds, not a control id.
  int page;
};
// The rows run in page order, so the first row that warns also lies on the first page with a
// problem, the number PreferencesStartPage takes as problemPage. The four scan rows are written
// out by hand and must agree with kPluginScanFolderCount.
inline constexpr PathFieldInfo kPathFields[] = {
    {PreferencesDialog::kProjectRootId, true, 0},   {PreferencesDialog::kProjectTemplateRootId, true, 0},
    {PreferencesDialog::kTrackTemplateRootId, true, 0}, {PreferencesDialog::kWallpaperId, false, 0},
    {PreferencesDialog::kCachePathId, false, 1},    {PreferencesDialog::kSoundFolderId, false, 3},
    {PreferencesDialog::kScanFolderIds[0], false, 4}, {PreferencesDialog::kScanFolderIds[1], false, 4},
    {PreferencesDialog::kScanFolderIds[2], false, 4}, {PreferencesDialog::kScanFolderIds[3], false, 4},
};
inline constexpr std::size_t kPathFieldCount = std::size(kPathFields);

// Folder buttons, their field and the title of the folder chooser.
struct FolderButton {
  int buttonId;
  int fieldId;
  std::uint32_t title;
};
// Nine buttons serve ten path fields, since the wallpaper has no row here. Indexes therefore
// differ between the tables: the cache path is row 3 here but row 4 in kPathFields, so match them
// by fieldId.
inline constexpr FolderButton kFolderButtons[] = {
    {PreferencesDialog::kProjectRootButtonId, PreferencesDialog::kProjectRootId, text_id::title_folderdialog_projectroot},
    {PreferencesDialog::kProjectTemplateRootButtonId, PreferencesDialog::kProjectTemplateRootId,
     text_id::title_folderdialog_projecttemplateroot},
    {PreferencesDialog::kTrackTemplateRootButtonId, PreferencesDialog::kTrackTemplateRootId,
     text_id::title_folderdialog_tracktemplateroot},
    {PreferencesDialog::kCachePathButtonId, PreferencesDialog::kCachePathId, text_id::title_folderdialog_cache},
    {PreferencesDialog::kSoundFolderButtonId, PreferencesDialog::kSoundFolderId, text_id::title_folderdialog_metronome},
    {PreferencesDialog::kScanBrowseIds[0], PreferencesDialog::kScanFolderIds[0], text_id::title_folderdialog_pluginscan},
    {PreferencesDialog::kScanBrowseIds[1], PreferencesDialog::kScanFolderIds[1], text_id::title_folderdialog_pluginscan},
    {PreferencesDialog::kScanBrowseIds[2], PreferencesDialog::kScanFolderIds[2], text_id::title_folderdialog_pluginscan},
    {PreferencesDialog::kScanBrowseIds[3], PreferencesDialog::kScanFolderIds[3], text_id::title_folderdialog_pluginscan},
};

// The switch itself, kUseMidiId, is not listed, so disabling these controls leaves it usable. The
// two key fields hold note names and so have no row in the number tables.
inline constexpr int kMidiFieldIds[] = {PreferencesDialog::kMidiInterfaceId, PreferencesDialog::kMidiChannelId,
                                 PreferencesDialog::kKeyBarId,        PreferencesDialog::kKeyBeatId,
                                 PreferencesDialog::kVelocityBarId,   PreferencesDialog::kVelocityBeatId};
// kStereoId also has a row in kCheckFields, which carries its value; this list only groups
// controls. The roll-back fields are in neither group.
inline constexpr int kAudioFieldIds[] = {PreferencesDialog::kStereoId, PreferencesDialog::kAudioChannelId,
                                  PreferencesDialog::kGainBarId, PreferencesDialog::kGainBeatId};

// Every check box and the value it shows.
struct CheckField {
  int id;
  // In each row exactly one of the three pointers is set, and it tells where the flag lives: in
  // PreferencesValues itself, in its engine member or in its metronome member. Test for null
  // before applying one, as using a null member pointer is undefined.
  bool PreferencesValues::*general;
  bool EnginePreferences::*engine;
  bool MetronomeSettings::*metronome;
};
inline constexpr CheckField kCheckFields[] = {
    {PreferencesDialog::kStreamMutedId, nullptr, &EnginePreferences::streamMutedSounds, nullptr},
    {PreferencesDialog::kBypassId, nullptr, &EnginePreferences::bypassOnOverload, nullptr},
    {PreferencesDialog::kReleaseDriversId, &PreferencesValues::releaseDrivers, nullptr, nullptr},
    {PreferencesDialog::kStopAtEndId, nullptr, &EnginePreferences::stopPlayAtEnd, nullptr},
    {PreferencesDialog::kDisableRecordId, nullptr, &EnginePreferences::disableRecordAtStop, nullptr},
    {PreferencesDialog::kDeleteOldestId, nullptr, &EnginePreferences::deleteOldestTake, nullptr},
    {PreferencesDialog::kTimestampTakesId, nullptr, &EnginePreferences::timestampTakes, nullptr},
    {PreferencesDialog::kNoteOnOffId, nullptr, &EnginePreferences::recordNoteOnOff, nullptr},
    {PreferencesDialog::kProgramChangeId, nullptr, &EnginePreferences::recordProgramChange, nullptr},
    {PreferencesDialog::kChannelPressureId, nullptr, &EnginePreferences::recordChannelPressure, nullptr},
    {PreferencesDialog::kPolyPressureId, nullptr, &EnginePreferences::recordPolyPressure, nullptr},
    {PreferencesDialog::kPitchBendId, nullptr, &EnginePreferences::recordPitchBend, nullptr},
    {PreferencesDialog::kControlChangeId, nullptr, &EnginePreferences::recordControlChange, nullptr},
    {PreferencesDialog::kSysExId, nullptr, &EnginePreferences::recordSysEx, nullptr},
    {PreferencesDialog::kUseMidiId, nullptr, nullptr, &MetronomeSettings::useMidi},
    {PreferencesDialog::kUseAudioId, nullptr, nullptr, &MetronomeSettings::useAudio},
    {PreferencesDialog::kStereoId, nullptr, nullptr, &MetronomeSettings::stereo},
    {PreferencesDialog::kRollBackId, nullptr, nullptr, &MetronomeSettings::rollBack},
    {PreferencesDialog::kMultiprocessingId, nullptr, &EnginePreferences::multiprocessing, nullptr},
    {PreferencesDialog::kReWireId, &PreferencesValues::reWire, nullptr, nullptr},
    {PreferencesDialog::kBridgeId, &PreferencesValues::jBridge, nullptr, nullptr},
    {PreferencesDialog::kRecordMidiOutId, nullptr, &EnginePreferences::recordPluginMidiOut, nullptr},
    {PreferencesDialog::kAutoSearchId, &PreferencesValues::pluginAutoSearch, nullptr, nullptr},
    {PreferencesDialog::kAutoPowerId, &PreferencesValues::autoPower, nullptr, nullptr},
    {PreferencesDialog::kAnimationsId, &PreferencesValues::animations, nullptr, nullptr},
    {PreferencesDialog::kToolMenusId, &PreferencesValues::toolMenus, nullptr, nullptr},
    {PreferencesDialog::kKnobGlassId, &PreferencesValues::sliderKnobGlass, nullptr, nullptr},
    {PreferencesDialog::kTextureDyeId, &PreferencesValues::textureDye, nullptr, nullptr},
};

// Plain text fields and the value they show.
struct TextField {
  int id;
  // PlanPreferencesApply passes these strings on unchanged; of the three, only a changed guide
  // file brings a restart notice.
  std::wstring PreferencesValues::*value;
};
inline constexpr TextField kTextFields[] = {
    {PreferencesDialog::kFontNameId, &PreferencesValues::fontName},
    {PreferencesDialog::kTextureId, &PreferencesValues::textureFile},
    {PreferencesDialog::kGuideId, &PreferencesValues::guideFile},
};

// Number fields that store their value as it is, with their range.
struct NumberField {
  int id;
  int minimum;
  int maximum;
  std::int32_t PreferencesValues::*value;
};
// PlanPreferencesApply clamps only the two roundness values again, to the same 0 to 100, so those
// limits must change in both places. The other eight pass through it as they arrive.
inline constexpr NumberField kNumberFields[] = {
    {PreferencesDialog::kRecentCountId, 0, 99, &PreferencesValues::recentMaxCount},
    {PreferencesDialog::kCacheMemoryId, 0, 9999, &PreferencesValues::cacheMaxMemMB},
    {PreferencesDialog::kDragWidthId, 10, 50, &PreferencesValues::dragScrollWidth},
    {PreferencesDialog::kDragSpeedId, 100, 2000, &PreferencesValues::dragScrollPixPerSec},
    {PreferencesDialog::kUndoLevelsId, 0, 999, &PreferencesValues::undoLevels},
    {PreferencesDialog::kButtonSizeId, 18, 64, &PreferencesValues::buttonSize},
    {PreferencesDialog::kScrollbarSizeId, 12, 64, &PreferencesValues::scrollbarSize},
    {PreferencesDialog::kFontScaleId, 0, 100, &PreferencesValues::fontScale},
    {PreferencesDialog::kButtonRoundnessId, 0, 100, &PreferencesValues::buttonRoundness},
    {PreferencesDialog::kKnobRoundnessId, 0, 100, &PreferencesValues::sliderKnobRoundness},
};

// Number fields of the engine and metronome, read through the apply rules.
struct RuledField {
  int id;
  // Limits are in the unit the user sees, not the stored one: MIDI channels 1 to 16 are stored as
  // 0 to 15, and gains in decibels become hundredths.
  int minimum;
  int maximum;
  bool buddy;
  // A double, so that a gain of -6.5 keeps its fraction until apply turns it into -650. The
  // whole-number fields lose any fraction there.
  double PreferencesFields::*field;
};
// These ranges have to match the clamps in PlanPreferencesApply after conversion: audio channel
// 127 is stored as 126, the top of its clamp. A wider range here would accept numbers that apply
// then cuts back.
inline constexpr RuledField kRuledFields[] = {
    {PreferencesDialog::kTakeCountId, 1, 99, true, &PreferencesFields::takeCount},
    {PreferencesDialog::kMidiChannelId, 1, 16, true, &PreferencesFields::midiChannel},
    {PreferencesDialog::kVelocityBarId, 0, 127, false, &PreferencesFields::velocityBar},
    {PreferencesDialog::kVelocityBeatId, 0, 127, false, &PreferencesFields::velocityBeat},
    {PreferencesDialog::kAudioChannelId, 1, 127, true, &PreferencesFields::audioChannel},
    {PreferencesDialog::kGainBarId, -48, 12, false, &PreferencesFields::gainBar},
    {PreferencesDialog::kGainBeatId, -48, 12, false, &PreferencesFields::gainBeat},
    {PreferencesDialog::kRollBackBarsId, 0, 99, true, &PreferencesFields::rollBackBars},
    {PreferencesDialog::kRollBackBeatsId, 0, 99, true, &PreferencesFields::rollBackBeats},
};

// Ten path fields, three text fields, ten plain numbers and nine ruled ones make 32, and the 2 on
// top gives 34. New table rows are counted by themselves, but the 2 is kept by hand. Check boxes
// are not part of the sum.
inline constexpr std::size_t kEditCount =
    kPathFieldCount + std::size(kTextFields) + std::size(kNumberFields) + std::size(kRuledFields) + 2;


}  // namespace preferences_fields
