/*
 * Runs the modal dialog in which the audio and MIDI interfaces are chosen, working on a copy of
 * the settings. Load fetches that copy into working_ and fills the controls; the handlers then
 * track the user's changes in the controls and the two channel masks. FillAudioInterfaces rebuilds
 * the interface lists for a driver kind and ends in RefreshAudioDevice, which rebuilds what
 * depends on the chosen interface: clock sources, rates and channels. CanAccept checks the result,
 * collects it into working_ and passes that to the store service. While Load runs, loading_ makes
 * OnControlEvent ignore events, so filling controls does not count as editing.
 */
#include "dialogs/app/interfaces_dialog.h"

#include <windows.h>

#include <iterator>
#include <utility>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "devices/audio/audio_manager.h"
#include "dialogs/app/report_text_file.h"
#include "gui/controls/numeric_field.h"
#include "gui/windows/remembered_position.h"
#include "gui/widgets/widget_event.h"

namespace {

// Kept outside the dialog object, so a dialog opened later starts where the previous one was left.
RememberedPosition lastPosition;

constexpr std::wstring_view kInputNeedsOutput =
    L"Audio input can only be used when audio output is enabled.\n\nPlease select audio output or deselect the "
    L"audio input.";
constexpr wchar_t kReportFileName[] = L"TarvikReport.txt";
constexpr int kAsioItem = 0;
constexpr std::int32_t kNoDriverLoaded = -1000;

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

// Item 0 of the combo boxes is the "none" entry, so keys are shifted by one: with three keys, item
// 3 gives keys[2], while 0, -1 and 4 give null. The pointer refers into the list and is valid only
// until that list is replaced.
const std::wstring* KeyOf(const InterfaceChoiceList& list, int item) {
  if (item < 1 || item > static_cast<int>(list.keys.size())) return nullptr;
  return &list.keys[static_cast<std::size_t>(item - 1)];
}

void FillCombo(ComboBoxControl& combo, const std::vector<std::wstring>& items, int selected) {
  combo.Clear();
  for (const std::wstring& item : items) combo.AddItem(item);
  combo.Select(selected);
}

// The "none" text goes in front of the listed texts, so list.selected must count it: 0 is "none"
// and 1 is the first interface.
void FillChoiceCombo(ComboBoxControl& combo, const InterfaceChoiceList& list) {
  std::vector<std::wstring> items{GetText(text_id::text_option_none)};
  items.insert(items.end(), list.texts.begin(), list.texts.end());
  FillCombo(combo, items, list.selected);
}

}  // namespace

InterfacesDialog::InterfacesDialog(InterfacesDialogServices services)
    : ModalDialog(kResourceId), services_(std::move(services)), pages_(kPagesId, 0) {
  pages_.Bind(*this, kPagesId, 0);
  std::vector<int> pageIds(std::begin(kPageIds), std::end(kPageIds));
  pages_.SetPages(pageIds);
  // The order of these two items matters: Load and OnDriverKindChanged take item kAsioItem for
  // ASIO and the one after it for Wave/MME.
  driverKinds_.AddItem(L"ASIO drivers");
  driverKinds_.AddItem(L"Windows Wave/MME drivers");
  driverKinds_.Bind(*this, kDriverKindId, 0);
  first_.Bind(*this, kFirstId, 0);
  second_.Bind(*this, kSecondId, 0);
  rateChoice_.Bind(*this, kRateId, 0);
  buffer_.SetRange(kMinWaveBuffer, kMaxWaveBuffer);
  buffer_.Bind(*this, kBufferId, kControlNumeric);
  channels_.Bind(*this, kChannelsId, kControlMultiSelect);
  channels_.onToggled = [this](int row) { OnChannelChecked(row); };
  BindMidiPages();
  if (services_.audio != nullptr) deviceInfo_.ConnectTo(services_.audio->DeviceInfoChanged);
  if (services_.streamChanged != nullptr) streamChanged_.ConnectTo(*services_.streamChanged);
}

// OnEndDialog already disconnects both; closing them here also covers a dialog destroyed without
// having been run.
InterfacesDialog::~InterfacesDialog() {
  deviceInfo_.Close();
  streamChanged_.Close();
}

bool InterfacesDialog::OnInitDialog() {
  lastPosition.MoveThere(Hwnd());
  Load();
  return true;
}

// Runs when the dialog starts and again after each accepted Apply, so the controls then show what
// the settings service returns rather than what was typed.
void InterfacesDialog::Load() {
  loading_ = true;
  working_ = services_.settings ? services_.settings() : InterfaceSettings{};
  kind_ = services_.audio != nullptr ? DecideDriverKind(working_, *services_.audio) : AudioDriverKind::kAsio;
  driverKinds_.Select(kind_ == AudioDriverKind::kAsio ? kAsioItem : kAsioItem + 1);
  // The masks and the buffer size must be in place before FillAudioInterfaces, because the refresh
  // it triggers ticks the channel rows from the masks and computes the latency from the buffer
  // field.
  inputMask_ = working_.inputChannelMask;
  outputMask_ = working_.outputChannelMask;
  buffer_.SetValue(working_.waveBufferSize);
  FillAudioInterfaces();
  // The refresh has just filled the clock sources and selected item 0. The stored source is
  // selected afterwards and remembered again, since OnSecondChanged compares against
  // rememberedSecond_ and would otherwise ignore a switch to item 0.
  if (kind_ == AudioDriverKind::kAsio) {
    second_.Select(working_.asioClockSource);
    rememberedSecond_ = second_.GetSelection();
  }
  ShowActiveStream();
  LoadMidiPages();
  ShowReport(false);
  EnableApply(false);
  // The request is used up here, so the reload after an Apply stays on the page the user is on.
  if (openOnMidi_) {
    openOnMidi_ = false;
    pages_.ShowPage(1);
  }
  FollowShownPage();
  loading_ = false;
}

// The help topic is the resource id of the page shown; with no valid current page the previous
// topic stays.
void InterfacesDialog::FollowShownPage() {
  const int page = pages_.CurrentPage();
  if (page >= 0 && page < static_cast<int>(std::size(kPageIds))) SetHelpId(kPageIds[static_cast<std::size_t>(page)]);
}

// The result is not looked at, so the position is kept after a cancel as well.
void InterfacesDialog::OnEndDialog(int) {
  lastPosition.Remember(Hwnd());
  deviceInfo_.DisconnectFromAll();
  streamChanged_.DisconnectFromAll();
}

void InterfacesDialog::EnableApply(bool enabled) {
  if (HWND apply = AsHwnd(FindControl(kApplyId))) EnableWindow(apply, enabled ? TRUE : FALSE);
}

void InterfacesDialog::SetControlText(int controlId, const std::wstring& text) {
  if (HWND control = AsHwnd(FindControl(controlId))) SetWindowTextW(control, text.c_str());
}

void InterfacesDialog::ShowControl(int controlId, bool shown) {
  if (HWND control = AsHwnd(FindControl(controlId))) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// Null means "none" or no selection. The pointer refers into interfaces_ and must not be held
// across FillAudioInterfaces, which replaces that member.
const std::wstring* InterfacesDialog::ChosenFirst() const { return KeyOf(interfaces_.first, first_.GetSelection()); }

// With ASIO the second combo box lists clock sources, so its selection must not be looked up among
// the interface keys.
const std::wstring* InterfacesDialog::ChosenSecond() const {
  return kind_ == AudioDriverKind::kMme ? KeyOf(interfaces_.second, second_.GetSelection()) : nullptr;
}

// The second combo box is filled here for Wave/MME only; for ASIO, RefreshAudioDevice fills it
// with clock sources. The buffer controls are shown for Wave/MME alone.
void InterfacesDialog::FillAudioInterfaces() {
  const bool asio = kind_ == AudioDriverKind::kAsio;
  interfaces_ = services_.audio != nullptr ? ListInterfaces(kind_, working_, *services_.audio) : InterfaceChoices{};
  SetControlText(kFirstLabelId, asio ? L"ASIO interface:" : L"Input interface:");
  SetControlText(kSecondLabelId, asio ? L"Clock source:" : L"Output interface:");
  FillChoiceCombo(first_, interfaces_.first);
  if (!asio) {
    FillChoiceCombo(second_, interfaces_.second);
    second_.SetEnabled(true);
  }
  for (int id : {kBufferLabelId, kBufferId, kLatencyId}) ShowControl(id, !asio);
  RefreshAudioDevice();
}

void InterfacesDialog::RefreshAudioDevice() {
  const std::wstring* first = ChosenFirst();
  if (kind_ == AudioDriverKind::kAsio) {
    const std::vector<std::wstring> sources =
        services_.audio != nullptr ? ClockSourceItems(*services_.audio, first)
                                   : std::vector<std::wstring>{GetText(text_id::text_option_none)};
    FillCombo(second_, sources, 0);
    // With a single entry there is nothing to choose, so the box is greyed; the rate box below
    // follows the same rule.
    second_.SetEnabled(sources.size() >= 2);
  }
  // Must be read before rates_ and the combo box are refilled, as the selected item indexes the
  // old list. With old rates 44100 and 48000 and item 1 selected, 48000 is looked for in the new
  // list. On the first fill there is no old list, so the stored rate serves.
  const std::int32_t preferred =
      rates_.empty() ? working_.defaultSampleRate : rates_[static_cast<std::size_t>(rateChoice_.GetSelection())];
  rates_ = services_.audio != nullptr ? ListedRates(kind_, *services_.audio, first, ChosenSecond())
                                      : AudioManager::StandardRates();
  std::vector<std::wstring> rateItems;
  for (std::int32_t rate : rates_) rateItems.push_back(RateText(rate));
  FillCombo(rateChoice_, rateItems, PreferredRateIndex(rates_, preferred));
  rateChoice_.SetEnabled(rates_.size() >= 2);

  HWND list = AsHwnd(channels_.Hwnd());
  // Redrawing is off while the rows are replaced, to avoid flicker. It must be switched on again
  // below, followed by an invalidation, or the list would keep showing its old picture.
  if (list != nullptr) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  channels_.Clear();
  const ChannelRows rows = services_.audio != nullptr
                               ? ListChannels(kind_, *services_.audio, first, ChosenSecond(), inputMask_, outputMask_)
                               : ChannelRows{};
  for (std::size_t i = 0; i < rows.texts.size(); ++i) channels_.InsertItem(rows.texts[i], rows.checked[i] ? 1 : 0);
  // OnChannelChecked needs this count to tell input rows from output rows.
  listedInputs_ = rows.inputs;
  listedOutputs_ = rows.outputs;
  if (list != nullptr) {
    if (!rows.texts.empty()) channels_.Select(0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  // These become the baseline for OnFirstChanged and OnSecondChanged, which ignore events that
  // leave the selection as it is.
  rememberedFirst_ = first_.GetSelection();
  rememberedSecond_ = second_.GetSelection();
  UpdateLatencyText();
}

// Parses the field's text just as PageChoice does, so the latency shown belongs to the buffer size
// that would be stored.
void InterfacesDialog::UpdateLatencyText() {
  SetControlText(kLatencyId, LatencyText(static_cast<std::int32_t>(LeadingNumber(buffer_.GetText()))));
}

void InterfacesDialog::ShowActiveStream() {
  const RunningStreamTexts texts = DescribeRunningStream(services_.runningStream ? services_.runningStream() : RunningStream{});
  SetControlText(kStreamNameId, texts.name);
  SetControlText(kStreamLatencyId, texts.latency);
  SetControlText(kStreamResolutionId, texts.resolution);
  ShowControl(kStreamLatencyId, texts.detailsShown);
  ShowControl(kStreamResolutionId, texts.detailsShown);
  ShowControl(kDriverSetupId, texts.driverSetupShown);
}

// Input rows come first, then the outputs. With 8 inputs listed, row 3 sets bit 3 of the input
// mask and row 10 sets bit 2 of the output mask.
void InterfacesDialog::OnChannelChecked(int row) {
  EnableApply(true);
  const bool checked = channels_.GetCheck(row) == 1;
  if (row < listedInputs_)
    SetMaskBit(inputMask_, row, checked);
  else
    SetMaskBit(outputMask_, row - listedInputs_, checked);
}

void InterfacesDialog::OnDriverKindChanged() {
  const AudioDriverKind kind = driverKinds_.GetSelection() == kAsioItem ? AudioDriverKind::kAsio : AudioDriverKind::kMme;
  if (kind == kind_) return;
  kind_ = kind;
  EnableApply(true);
  // The old masks described the channels of another device, so the new one starts with all
  // channels on. This precedes the refill, which ticks the rows from the masks.
  inputMask_ = outputMask_ = AllChannelsMask();
  FillAudioInterfaces();
}

// An ASIO interface supplies both directions, so both masks start over. With Wave/MME this box
// picks the input only and the output mask is kept.
void InterfacesDialog::OnFirstChanged() {
  if (first_.GetSelection() == rememberedFirst_) return;
  rememberedFirst_ = first_.GetSelection();
  EnableApply(true);
  inputMask_ = AllChannelsMask();
  if (kind_ == AudioDriverKind::kAsio) outputMask_ = AllChannelsMask();
  RefreshAudioDevice();
}

void InterfacesDialog::OnSecondChanged() {
  if (second_.GetSelection() == rememberedSecond_) return;
  rememberedSecond_ = second_.GetSelection();
  EnableApply(true);
  // A clock source changes neither rates nor channels, and a refresh would put the box back to
  // item 0, undoing the choice.
  if (kind_ != AudioDriverKind::kMme) return;
  outputMask_ = AllChannelsMask();
  RefreshAudioDevice();
}

void InterfacesDialog::RunDriverSetup() {
  if (services_.audio == nullptr || services_.audio->AsioDriverListOrNull() == nullptr) return;
  const std::int32_t result = services_.driverControlPanel ? services_.driverControlPanel() : kNoDriverLoaded;
  if (services_.audio->LogsCalls() && services_.log) services_.log(L"ASIOControlPanel() -> " + std::to_wstring(result));
}

// With write false the report is written only if it has changed. The whole text is then selected,
// ready to be copied.
void InterfacesDialog::ShowReport(bool write) {
  if (services_.audio == nullptr) return;
  AudioStatusReport& report = services_.audio->report;
  if (write || report.Changed()) report.Write();
  if (report.Changed()) report.Write();
  SetControlText(kReportId, report.Text());
  if (HWND field = AsHwnd(FindControl(kReportId))) SendMessageW(field, EM_SETSEL, 0, -1);
}

void InterfacesDialog::ResetReport() {
  if (services_.audio == nullptr) return;
  services_.audio->report.StartLogPeriod();
  services_.audio->report.SetMidiError(L"");
  ShowReport(true);
}

// Saves the text shown in the field and does not build a new report. Cancelling the chooser leaves
// everything as it was, and a failed write is passed to queueError.
void InterfacesDialog::SaveReport() {
  if (!services_.chooseReportFile) return;
  const std::optional<std::wstring> path = services_.chooseReportFile(JoinPath(services_.documentsFolder, kReportFileName));
  if (!path) return;
  std::wstring text;
  if (HWND field = AsHwnd(FindControl(kReportId))) {
    // One extra character holds the terminator GetWindowTextW writes: a text of 10 needs a buffer
    // of 11, and the second resize to the returned 10 drops the terminator.
    text.resize(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1);
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  }
  const FileStatus status = WriteReportTextFile(*path, text);
  if (!Succeeded(status) && services_.queueError) services_.queueError(ReportNotWrittenText(*path, status));
}

AudioPageChoice InterfacesDialog::PageChoice() const {
  AudioPageChoice choice;
  choice.kind = kind_;
  if (const std::wstring* first = ChosenFirst()) choice.first = *first;
  if (const std::wstring* second = ChosenSecond()) choice.second = *second;
  choice.clockSource = kind_ == AudioDriverKind::kAsio ? second_.GetSelection() : 0;
  choice.bufferFrames = static_cast<std::int32_t>(LeadingNumber(buffer_.GetText()));
  if (!rates_.empty()) choice.sampleRate = rates_[static_cast<std::size_t>(rateChoice_.GetSelection())];
  choice.inputMask = inputMask_;
  choice.outputMask = outputMask_;
  return choice;
}

// Serves Apply as well. Both refusals come before working_ is changed, so a rejected choice
// neither alters the copy nor reaches the store.
bool InterfacesDialog::CanAccept() {
  if (InputWithoutOutput(inputMask_, outputMask_, listedInputs_, listedOutputs_)) {
    if (services_.showError) services_.showError(kInputNeedsOutput);
    return false;
  }
  if (SurfacesShareMidiPorts()) return false;
  bool changed = CollectAudioChoice(PageChoice(), working_);
  // Kept as a separate call because joining it to the audio result with || would skip it whenever
  // the audio choice had already changed.
  if (CollectMidiAndSurfaces()) changed = true;
  if (services_.store) services_.store(working_);
  if (changed && services_.offerMappingUpdate) services_.offerMappingUpdate();
  return true;
}

void InterfacesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  if (loading_) return;
  switch (controlId) {
    case kApplyId:
      lastPosition.Remember(Hwnd());
      // Only an accepted Apply reloads; after a refusal the user's entries stay as they are.
      if (CanAccept()) Load();
      return;
    case kPagesId: FollowShownPage(); return;
    case kDriverKindId: OnDriverKindChanged(); return;
    case kFirstId: OnFirstChanged(); return;
    case kSecondId: OnSecondChanged(); return;
    case kRateId: EnableApply(true); return;
    case kBufferId:
      if (event.code == kEventEditBegins) EnableApply(true);
      UpdateLatencyText();
      return;
    case kDriverSetupId: RunDriverSetup(); return;
    case kResetReportId: ResetReport(); return;
    case kUpdateReportId: ShowReport(true); return;
    case kSaveReportId: SaveReport(); return;
    default: OnMidiControlEvent(controlId); return;
  }
}

int ShowInterfacesDialog(WindowBase* owner, InterfacesDialogServices services, bool onMidiPage) {
  InterfacesDialog dialog(std::move(services));
  // Has to be set before the dialog runs, since the first Load acts on it.
  if (onMidiPage) dialog.OpenOnMidiPage();
  return RunModalDialog(dialog, owner);
}
