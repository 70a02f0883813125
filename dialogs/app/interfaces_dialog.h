#pragma once
// The Interfaces dialog (windows tree): the audio driver kind, the audio
// interfaces, their channels, the default sample rate, the clock source or
// the wave buffer size and the stream the engine runs (Audio I/O page), the
// MIDI input and output ports with their options (MIDI I/O page), the ports
// and channel offsets of eight control surfaces (Control Surfaces page),
// and the audio status report (Report page). It edits a copy of the
// application's interface settings; OK and Apply check the choices, hand
// the surface rows to their manager and the settings to the application
// (which reopens the devices) and, when the interfaces, channels or MIDI
// ports changed, offer to renew the device mappings.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/signals/signal.h"
#include "dialogs/app/interfaces_audio_choices.h"
#include "dialogs/app/interfaces_midi_choices.h"
#include "engine/settings/interface_settings.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/check_list_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/dialog_page_set.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class AudioManager;

struct InterfacesDialogServices {
  AudioManager* audio = nullptr;
  // The application's settings, and storing them there (the application
  // tells its listeners and has the engine reopen its devices).
  std::function<InterfaceSettings()> settings;
  std::function<void(const InterfaceSettings&)> store;
  // Asked after a store that changed the interfaces or their channels.
  std::function<void()> offerMappingUpdate;
  std::function<RunningStream()> runningStream;
  Signal* streamChanged = nullptr;
  // The loaded ASIO driver's control panel: its result code.
  std::function<std::int32_t()> driverControlPanel;
  std::function<void(const std::wstring& line)> log;
  std::function<void(std::wstring_view text)> showError;
  // The report file the user chose, proposed as the path given.
  std::function<std::optional<std::wstring>(const std::wstring& proposed)> chooseReportFile;
  std::function<void(const std::wstring& text)> queueError;
  std::wstring documentsFolder;
  // The system's MIDI ports; none without it.
  std::function<SystemMidiPorts()> midiPorts;
  // The control-surface manager's row, and a row handed to it.
  std::function<SurfaceSettings(int row)> surface;
  std::function<void(int row, const SurfaceSettings& settings)> setSurface;
  // A message with the warning icon and one OK button.
  std::function<void(std::wstring_view text)> showWarning;
};

class InterfacesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1031;
  static constexpr int kAudioPageId = 1032;
  static constexpr int kMidiPageId = 1033;
  static constexpr int kSurfacesPageId = 1080;
  static constexpr int kReportPageId = 1049;
  static constexpr int kPageIds[] = {kAudioPageId, kMidiPageId, kSurfacesPageId, kReportPageId};
  static constexpr int kPagesId = 2166;
  static constexpr int kApplyId = 2086;
  static constexpr int kDriverKindId = 2173;
  static constexpr int kFirstLabelId = 2170;
  static constexpr int kFirstId = 2169;
  static constexpr int kSecondLabelId = 2172;
  static constexpr int kSecondId = 2171;
  static constexpr int kRateId = 2192;
  static constexpr int kBufferLabelId = 2203;
  static constexpr int kBufferId = 2202;
  static constexpr int kLatencyId = 2204;
  static constexpr int kStreamNameId = 2177;
  static constexpr int kStreamLatencyId = 2178;
  static constexpr int kStreamResolutionId = 2179;
  static constexpr int kDriverSetupId = 2167;
  static constexpr int kChannelsId = 2168;
  static constexpr int kReportId = 2190;
  static constexpr int kResetReportId = 2191;
  static constexpr int kUpdateReportId = 2200;
  static constexpr int kSaveReportId = 2193;
  static constexpr int kMidiInputsId = 2182;
  static constexpr int kInputNameId = 2181;
  static constexpr int kUseStampsId = 2201;
  static constexpr int kMidiOutputsId = 2186;
  static constexpr int kOutputNameId = 2185;
  static constexpr int kSendMtcId = 2195;
  static constexpr int kFrameRateId = 2189;
  static constexpr int kSendClockId = 2196;
  static constexpr int kSurfaceRows = 8;
  static constexpr int kFirstSurfaceOffsetId = 2733;  // then 2735, ..., 2747; up-downs between
  static constexpr int kFirstSurfaceInputId = 2749;
  static constexpr int kFirstSurfaceOutputId = 2757;
  static constexpr int kLastSurfaceControlId = 2764;

  explicit InterfacesDialog(InterfacesDialogServices services);
  ~InterfacesDialog() override;

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  void FillAudioInterfaces();
  void RefreshAudioDevice();
  void UpdateLatencyText();
  void ShowActiveStream();
  void OnChannelChecked(int row);
  // A row of a MIDI port list was toggled.
  void OnMidiPortChecked(bool outputs, int row);
  void ShowMidiInputInfo();
  void ShowMidiOutputInfo();
  // The next opening starts on the MIDI I/O page.
  void OpenOnMidiPage() { openOnMidi_ = true; }

  AudioDriverKind DriverKind() const { return kind_; }
  const InterfaceSettings& WorkingCopy() const { return working_; }
  const ChannelMaskBytes& EditingInputMask() const { return inputMask_; }
  const ChannelMaskBytes& EditingOutputMask() const { return outputMask_; }
  const MidiPortRows& MidiRows() const { return midiRows_; }

 private:
  static void DeviceInfoThunk(void* self) { static_cast<InterfacesDialog*>(self)->FillAudioInterfaces(); }
  static void StreamThunk(void* self) { static_cast<InterfacesDialog*>(self)->ShowActiveStream(); }
  void Load();
  void EnableApply(bool enabled);
  void SetControlText(int controlId, const std::wstring& text);
  void ShowControl(int controlId, bool shown);
  // The key behind the selected item of an interface combo box, if any.
  const std::wstring* ChosenFirst() const;
  const std::wstring* ChosenSecond() const;
  AudioPageChoice PageChoice() const;
  // The guide shows the page on view.
  void FollowShownPage();
  void OnDriverKindChanged();
  void OnFirstChanged();
  void OnSecondChanged();
  void RunDriverSetup();
  void ShowReport(bool write);
  void ResetReport();
  void SaveReport();
  void BindMidiPages();
  void LoadMidiPages();
  // Shows the refusal when a checked MIDI port is also a surface's.
  bool SurfacesShareMidiPorts();
  bool OnMidiControlEvent(int controlId);
  // The surface rows as chosen on the page.
  std::vector<SurfaceSettings> ChosenSurfaces() const;
  bool CollectMidiAndSurfaces();

  InterfacesDialogServices services_;
  InterfaceSettings working_;
  AudioDriverKind kind_ = AudioDriverKind::kAsio;
  InterfaceChoices interfaces_;
  std::vector<std::int32_t> rates_;
  ChannelMaskBytes inputMask_ = AllChannelsMask();
  ChannelMaskBytes outputMask_ = AllChannelsMask();
  std::int32_t listedInputs_ = 0;
  std::int32_t listedOutputs_ = 0;
  int rememberedFirst_ = 0;
  int rememberedSecond_ = 0;
  bool loading_ = false;
  bool openOnMidi_ = false;
  MidiPortRows midiRows_;
  std::vector<std::wstring> surfaceInputs_;
  std::vector<std::wstring> surfaceOutputs_;
  std::array<SurfaceSettings, kSurfaceRows> storedSurfaces_;

  DialogPageSet pages_;
  ComboBoxControl driverKinds_;
  ComboBoxControl first_;
  ComboBoxControl second_;
  ComboBoxControl rateChoice_;
  EditControl buffer_;
  ToggleReportingCheckList channels_;
  ToggleReportingCheckList midiInputs_;
  ToggleReportingCheckList midiOutputs_;
  CheckBoxControl useStamps_;
  CheckBoxControl sendMtc_;
  CheckBoxControl sendClock_;
  ComboBoxControl frameRate_;
  std::array<ComboBoxControl, kSurfaceRows> surfaceInputChoice_;
  std::array<ComboBoxControl, kSurfaceRows> surfaceOutputChoice_;
  std::array<EditControl, kSurfaceRows> surfaceOffset_;
  SignalCallback deviceInfo_{this, &DeviceInfoThunk};
  SignalCallback streamChanged_{this, &StreamThunk};
};

// Runs the dialog over the owner, on the MIDI I/O page when asked; the
// result of RunModalDialog.
int ShowInterfacesDialog(WindowBase* owner, InterfacesDialogServices services, bool onMidiPage = false);
