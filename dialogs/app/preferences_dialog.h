#pragma once
// The Preferences dialog (windows tree): seven pages on a tab control
// (Projects, Engine, Play/Record, Metronome, Plugins, Editors, Appearance)
// over the program-wide settings. It reads the values through its services
// when it starts and after every Apply; OK and Apply hand the applied
// values back, and the restart notices of one apply go out as one message.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/app/preferences_values.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/dialog_page_set.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

struct PreferencesDialogServices {
  std::function<PreferencesValues()> current;
  // The [Interfaces] MIDI outputs, and the MIDI output devices present.
  std::function<std::vector<std::wstring>()> midiOutputInterfaces;
  std::function<std::vector<std::wstring>()> midiOutputDevices;
  // The process's processor affinity; nothing when it cannot be read.
  std::function<std::optional<std::uint64_t>()> affinityMask;
  bool bridgeDetected = false;
  bool windows64 = true;
  std::function<bool(const std::wstring& path)> pathExists;
  // Carries out an apply: stores the values, tells their listeners.
  std::function<void(const PreferencesPlan& plan, const PreferencesValues& before)> apply;
  // Folder and file choosers: the chosen path, nothing on cancel.
  std::function<std::optional<std::wstring>(WindowBase& owner, const std::wstring& title, const std::wstring& start)>
      browseFolder;
  std::function<std::optional<std::wstring>(const std::wstring& start)> chooseImage;
  std::function<std::optional<std::wstring>(const std::wstring& start)> chooseGuide;
  std::function<std::optional<std::wstring>(WindowBase& owner, const std::wstring& face)> chooseFont;
};

class PreferencesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1027;
  static constexpr int kPagesId = 2461;
  static constexpr int kApplyId = 2086;
  static constexpr int kProjectsPageId = 1048, kEnginePageId = 1029, kPlayRecordPageId = 1040;
  static constexpr int kMetronomePageId = 1018, kPluginsPageId = 1065, kEditorsPageId = 1028;
  static constexpr int kAppearancePageId = 1078;
  // Projects
  static constexpr int kProjectRootId = 2522, kProjectTemplateRootId = 2524, kTrackTemplateRootId = 2543;
  static constexpr int kWallpaperId = 2910, kRecentCountId = 2912;
  // Engine
  static constexpr int kEngineBitDepthId = 2474, kNewSoundFormatId = 2533, kNewSoundBitDepthId = 2532;
  static constexpr int kOfflineBufferId = 2520, kStreamMutedId = 2535, kBypassId = 2464, kReleaseDriversId = 2526;
  static constexpr int kCacheMemoryId = 2466, kCachePathId = 2467;
  // Play/Record
  static constexpr int kStopAtEndId = 2534, kDisableRecordId = 2470, kCompConversionId = 2468;
  static constexpr int kTakeCountId = 2484, kDeleteOldestId = 2469, kTimestampTakesId = 2540;
  static constexpr int kNoteOnOffId = 2515, kProgramChangeId = 2517, kChannelPressureId = 2509;
  static constexpr int kPolyPressureId = 2516, kPitchBendId = 2508, kControlChangeId = 2510, kSysExId = 2518;
  // Metronome
  static constexpr int kUseMidiId = 2494, kMidiInterfaceId = 2497, kMidiChannelId = 2495;
  static constexpr int kKeyBarId = 2492, kKeyBeatId = 2493, kVelocityBarId = 2506, kVelocityBeatId = 2507;
  static constexpr int kUseAudioId = 2487, kStereoId = 2505, kAudioChannelId = 2488;
  static constexpr int kGainBarId = 2490, kGainBeatId = 2491, kRollBackId = 2498;
  static constexpr int kRollBackBarsId = 2499, kRollBackBeatsId = 2501, kSoundFolderId = 2504;
  // Plugins
  static constexpr int kMultiprocessingId = 2519, kReWireId = 2527, kBridgeId = 2480, kRecordMidiOutId = 2525;
  static constexpr int kScanFolderIds[kPluginScanFolderCount] = {2547, 2549, 2551, 2553};
  static constexpr int kScanBrowseIds[kPluginScanFolderCount] = {2546, 2548, 2550, 2552};
  static constexpr int kAutoSearchId = 2459, kKnobModeId = 2482;
  // Editors
  static constexpr int kAutoPowerId = 2457, kAnimationsId = 2455, kToolMenusId = 2541;
  static constexpr int kDragWidthId = 2472, kDragSpeedId = 2471, kUndoLevelsId = 2529;
  // Appearance
  static constexpr int kButtonSizeId = 2463, kScrollbarSizeId = 2528, kFontNameId = 2476, kFontButtonId = 2475;
  static constexpr int kFontScaleId = 2477, kButtonRoundnessId = 2462, kKnobRoundnessId = 2483;
  static constexpr int kKnobGlassId = 2481, kTextureId = 2539, kTextureButtonId = 2536, kTextureDyeId = 2538;
  static constexpr int kGuideId = 2545, kGuideButtonId = 2544;
  // Browse buttons of the fields above
  static constexpr int kProjectRootButtonId = 2521, kProjectTemplateRootButtonId = 2523;
  static constexpr int kTrackTemplateRootButtonId = 2542, kWallpaperButtonId = 2911;
  static constexpr int kCachePathButtonId = 2465, kSoundFolderButtonId = 2503;

  explicit PreferencesDialog(PreferencesDialogServices services,
                             PreferencesStart start = PreferencesStart::kDefault);
  ~PreferencesDialog() override;

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  // The page shown (its resource id).
  int ShownPage() const { return shownPage_; }
  void ShowPage(int index);
  // What the fields hold now.
  PreferencesFields Fields() const;

 private:
  struct Edits;
  void Load();
  void EnableApply(bool enabled);
  // A value the list lacks gets an item of its own, named keptText (by
  // default the number).
  void FillCombo(ComboBoxControl& combo, const std::vector<PreferenceChoice>& choices, std::int32_t value,
                 const std::wstring& keptText = {});
  void SetText(int id, const std::wstring& text);
  std::wstring Text(int id) const;
  void SetCheck(int id, bool on);
  bool Checked(int id) const;
  void EnableControl(int id, bool enabled);
  EditControl& Edit(int id);
  const EditControl& Edit(int id) const;
  // Shows the path and colours the field; true when it warns.
  bool ShowPath(int id, const std::wstring& path);
  bool CheckPathField(int id);
  void UpdateMetronomeEnabling();
  void FillMetronomeInterfaces(const std::wstring& chosen);
  void RecordShownPage();
  void Browse(int buttonId);

  PreferencesDialogServices services_;
  const PreferencesStart start_;
  std::unique_ptr<Edits> edits_;
  std::vector<int> editIds_;  // the id of each edit field wrapper
  PreferencesValues current_;
  MetronomeInterfaceItems interfaces_;
  std::wstring bridgeCaption_;
  bool captionsSaved_ = false;
  bool loading_ = false;
  int shownPage_ = kProjectsPageId;

  DialogPageSet pages_;
  ComboBoxControl engineBitDepth_, newSoundFormat_, newSoundBitDepth_, offlineBuffer_, compConversion_;
  ComboBoxControl midiInterface_, knobMode_;
};

// Runs the dialog over the owner; the result of RunModalDialog.
int ShowPreferencesDialog(WindowBase* owner, PreferencesDialogServices services,
                          PreferencesStart start = PreferencesStart::kDefault);
