/*
 * Shows the program's preferences on a set of pages and turns the edited fields into a plan to
 * apply. Tables of fields drive most of the work: each entry links a control id to a member of the
 * values, and the constructor, Load and Fields walk the same tables. Load takes the values from
 * the services into current_ and fills the controls; Fields reads the controls back over a copy of
 * current_. CanAccept builds the plan from both and hands it to the apply service, and after an
 * Apply the dialog loads again. While loading_ is set, control events are ignored.
 */
#include "dialogs/app/preferences_dialog.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "dialogs/app/preferences_fields.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/remembered_position.h"

using namespace preferences_fields;

namespace {

// Outlives the dialog object, so the next one opens at the same place; it is updated on Apply and
// on closing.
RememberedPosition lastPreferencesDialogPosition;

constexpr ColorValue kPureRed = 0x000000FF;
constexpr int kWarningBlend = 128;

// A table entry points at a member of one of three structures. The metronome pointer is used
// without a test, so an entry that sets neither of the others must set it. Returning a reference
// lets Load read and Fields write through the same function.
bool& CheckValue(PreferencesValues& values, const CheckField& field) {
  if (field.general != nullptr) return values.*field.general;
  if (field.engine != nullptr) return values.engine.*field.engine;
  return values.metronome.*field.metronome;
}

}  // namespace

// The wrappers run parallel to editIds_: the control whose id stands third there is all[2]. At
// searches for the id on each call and needs it to be in the list, as an unknown id has no
// wrapper.
struct PreferencesDialog::Edits {
  std::array<EditControl, kEditCount> all;
  EditControl& At(int id, const std::vector<int>& ids) {
    return all[static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin())];
  }
};

PreferencesDialog::PreferencesDialog(PreferencesDialogServices services, PreferencesStart start)
    : ModalDialog(kResourceId), services_(std::move(services)), start_(start), edits_(std::make_unique<Edits>()),
      pages_(kPagesId, 0) {
  pages_.Bind(*this, kPagesId, 0);
  std::vector<int> pageIds(std::begin(kPageIds), std::end(kPageIds));
  pages_.SetPages(pageIds);
  // The order in which ids are added is free, but each wrapper must be bound to the id at its own
  // index, and kEditCount must cover all of them.
  for (const PathFieldInfo& field : kPathFields) editIds_.push_back(field.id);
  for (const TextField& field : kTextFields) editIds_.push_back(field.id);
  editIds_.push_back(kKeyBarId);
  editIds_.push_back(kKeyBeatId);
  for (std::size_t i = 0; i < editIds_.size(); ++i) edits_->all[i].Bind(*this, editIds_[i], 0);
  for (const NumberField& field : kNumberFields) {
    // The wrapper is picked before the id is added: with 20 ids so far it is all[20], and the id
    // then lands at index 20. Swapping the two lines would shift every later wrapper by one.
    EditControl& edit = edits_->all[editIds_.size()];
    editIds_.push_back(field.id);
    edit.SetRange(field.minimum, field.maximum);
    edit.Bind(*this, field.id, kControlNumeric);
  }
  for (const RuledField& field : kRuledFields) {
    EditControl& edit = edits_->all[editIds_.size()];
    editIds_.push_back(field.id);
    edit.SetRange(field.minimum, field.maximum);
    // The gain fields show this value as a word. Load divides the stored gain by 100, so a stored
    // -4800 arrives here as -48.
    if (field.id == kGainBarId || field.id == kGainBeatId) edit.AddNamedValue(-48, L"Off");
    edit.Bind(*this, field.id, kControlNumeric | (field.buddy ? kControlBuddy : 0u));
  }
  engineBitDepth_.Bind(*this, kEngineBitDepthId, 0);
  newSoundFormat_.Bind(*this, kNewSoundFormatId, 0);
  newSoundBitDepth_.Bind(*this, kNewSoundBitDepthId, 0);
  offlineBuffer_.Bind(*this, kOfflineBufferId, 0);
  compConversion_.Bind(*this, kCompConversionId, 0);
  midiInterface_.Bind(*this, kMidiInterfaceId, 0);
  knobMode_.Bind(*this, kKnobModeId, 0);
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Edits
// type.
PreferencesDialog::~PreferencesDialog() = default;

EditControl& PreferencesDialog::Edit(int id) { return edits_->At(id, editIds_); }
const EditControl& PreferencesDialog::Edit(int id) const { return edits_->At(id, editIds_); }

bool PreferencesDialog::OnInitDialog() {
  lastPreferencesDialogPosition.MoveThere(Hwnd());
  Load();
  return true;
}

// Runs for any result, so a cancelled dialog also leaves its position behind.
void PreferencesDialog::OnEndDialog(int) { lastPreferencesDialogPosition.Remember(Hwnd()); }

void PreferencesDialog::EnableApply(bool enabled) { EnableControl(kApplyId, enabled); }

void PreferencesDialog::SetText(int id, const std::wstring& text) {
  if (HWND control = static_cast<HWND>(FindControl(id))) SetWindowTextW(control, text.c_str());
}

// A missing control reads as empty text. The buffer has room for the terminator, and the resize to
// the returned length removes it: an empty field gives length 0, a buffer of 1 and an empty
// string.
std::wstring PreferencesDialog::Text(int id) const {
  HWND control = static_cast<HWND>(FindControl(id));
  if (control == nullptr) return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void PreferencesDialog::SetCheck(int id, bool on) {
  if (HWND control = static_cast<HWND>(FindControl(id)))
    SendMessageW(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A missing control counts as unchecked, so Fields would store false for it.
bool PreferencesDialog::Checked(int id) const {
  HWND control = static_cast<HWND>(FindControl(id));
  return control != nullptr && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void PreferencesDialog::EnableControl(int id, bool enabled) {
  if (HWND control = static_cast<HWND>(FindControl(id))) EnableWindow(control, enabled ? TRUE : FALSE);
}

void PreferencesDialog::FillCombo(ComboBoxControl& combo, const std::vector<PreferenceChoice>& choices,
                                  std::int32_t value, const std::wstring& keptText) {
  const ChoiceListItems items = ListChoices(choices, value, keptText.empty() ? std::to_wstring(value) : keptText);
  combo.Clear();
  for (const std::wstring& text : items.texts) combo.AddItem(text);
  combo.Select(items.selected);
}

// Judges the text now in the control, so callers must set that first. Returns whether the field
// was coloured as a problem, which Load uses to pick a page.
bool PreferencesDialog::CheckPathField(int id) {
  const std::wstring path = Text(id);
  bool emptyWarns = false;
  for (const PathFieldInfo& field : kPathFields)
    if (field.id == id) emptyWarns = field.emptyWarns;
  // The path is looked up only if it is absolute; a relative one counts as not existing, as does
  // any path when the service is not set.
  const bool exists = IsAbsoluteSetupPath(path) && services_.pathExists && services_.pathExists(path);
  const bool warns = PathFieldWarns(path, emptyWarns, exists);
  const ColorValue warning = BlendColors(ResolveThemeColor(ThemeColorRef(ThemePalette::kFirstSystemColor)), kPureRed,
                                         kWarningBlend);
  // A value of -1 stands in for a colour when there is nothing to warn about, which takes away an
  // earlier warning. The control is then invalidated so that it is redrawn with the new
  // background.
  Edit(id).SetBackgroundColor(warns ? warning : static_cast<ColorValue>(-1));
  if (HWND control = static_cast<HWND>(FindControl(id))) InvalidateRect(control, nullptr, TRUE);
  return warns;
}

bool PreferencesDialog::ShowPath(int id, const std::wstring& path) {
  SetText(id, path);
  if (HWND control = static_cast<HWND>(FindControl(id))) SendMessageW(control, EM_SETSEL, 0, -1);
  return CheckPathField(id);
}

// Reads the two check boxes themselves, so it must run after Load has set them and whenever one is
// clicked.
void PreferencesDialog::UpdateMetronomeEnabling() {
  const bool midi = Checked(kUseMidiId);
  for (int id : kMidiFieldIds) EnableControl(id, midi);
  const bool audio = Checked(kUseAudioId);
  for (int id : kAudioFieldIds) EnableControl(id, audio);
}

// interfaces_ is kept beside the combo box because CanAccept passes it on together with the
// selected item number; the two must be filled from the same list.
void PreferencesDialog::FillMetronomeInterfaces(const std::wstring& chosen) {
  const std::vector<std::wstring> interfaces =
      services_.midiOutputInterfaces ? services_.midiOutputInterfaces() : std::vector<std::wstring>{};
  const std::vector<std::wstring> devices =
      services_.midiOutputDevices ? services_.midiOutputDevices() : std::vector<std::wstring>{};
  interfaces_ = ListMetronomeInterfaces(interfaces, devices, chosen);
  midiInterface_.Clear();
  for (const std::wstring& text : interfaces_.texts) midiInterface_.AddItem(text);
  midiInterface_.Select(interfaces_.selected);
}

// Runs at the start and after each Apply. The Apply button is disabled only at the end, when all
// fields are filled.
void PreferencesDialog::Load() {
  loading_ = true;
  current_ = services_.current ? services_.current() : PreferencesValues{};
  const PreferencesValues& v = current_;
  // The caption is saved once, before the line further down replaces it. Reading it again on a
  // later Load would build the new caption on one that was already altered.
  if (!captionsSaved_) {
    bridgeCaption_ = Text(kBridgeId);
    captionsSaved_ = true;
  }
  int problemPage = -1;
  // The order must match kPathFields entry for entry, as the loop pairs them by index; the list in
  // Fields has to follow the same order.
  const std::wstring* paths[] = {&v.projectRoot, &v.projectTemplateRoot, &v.trackTemplateRoot, &v.wallpaperFile,
                                 &v.cachePath,   &v.metronome.soundFolder, &v.pluginScanPaths[0],
                                 &v.pluginScanPaths[1], &v.pluginScanPaths[2], &v.pluginScanPaths[3]};
  // ShowPath stands first in the condition so that it runs for each field. With the test of
  // problemPage in front, the fields after the first problem would not be filled. The page kept is
  // that of the first warning.
  for (std::size_t i = 0; i < kPathFieldCount; ++i)
    if (ShowPath(kPathFields[i].id, *paths[i]) && problemPage < 0) problemPage = kPathFields[i].page;
  for (const TextField& field : kTextFields) SetText(field.id, v.*field.value);
  for (const NumberField& field : kNumberFields) Edit(field.id).SetValue(v.*field.value);
  for (const CheckField& field : kCheckFields) SetCheck(field.id, CheckValue(current_, field));

  FillCombo(engineBitDepth_, kEngineBitDepthChoices, v.engine.engineSampleFormat);
  FillCombo(newSoundFormat_, kNewSoundFormatChoices, v.engine.newSoundFileFormat);
  FillCombo(newSoundBitDepth_, kNewSoundBitDepthChoices, v.engine.newSoundBitDepth,
            BitDepthText(v.engine.newSoundBitDepth));
  FillCombo(offlineBuffer_, kOfflineBufferChoices, v.engine.offlineBufferSize,
            SampleCountText(v.engine.offlineBufferSize));
  FillCombo(compConversion_, kCompConversionChoices, v.engine.compConversion);
  FillCombo(knobMode_, kKnobModeChoices, v.pluginKnobMode);
  Edit(kTakeCountId).SetValue(v.engine.maxCompTakes);

  const MetronomeSettings& m = v.metronome;
  // Channels are stored from 0 and shown from 1, so a stored 9 appears as 10; the audio channel
  // below is treated alike.
  Edit(kMidiChannelId).SetValue(m.midiChannel + 1);
  SetText(kKeyBarId, MetronomeKeyName(m.noteBar));
  SetText(kKeyBeatId, MetronomeKeyName(m.noteBeat));
  Edit(kVelocityBarId).SetValue(m.velocityBar);
  Edit(kVelocityBeatId).SetValue(m.velocityBeat);
  Edit(kAudioChannelId).SetValue(m.audioChannel + 1);
  // Gains are stored in hundredths. Dividing by 100.0 and not by 100 keeps the fraction: -650
  // becomes -6.5.
  Edit(kGainBarId).SetValue(m.gainBar / 100.0);
  Edit(kGainBeatId).SetValue(m.gainBeat / 100.0);
  Edit(kRollBackBarsId).SetValue(m.rollBackBars);
  Edit(kRollBackBeatsId).SetValue(m.rollBackBeats);
  FillMetronomeInterfaces(m.midiInterfaceId);
  UpdateMetronomeEnabling();

  const bool multiprocessing = MultiprocessingOffered(services_.affinityMask ? services_.affinityMask() : std::nullopt);
  // Without a second processor the box is off as well as disabled, and an
  // apply stores it so.
  EnableControl(kMultiprocessingId, multiprocessing);
  if (!multiprocessing) SetCheck(kMultiprocessingId, false);
  const BridgeCheckBox bridge = DescribeBridgeCheckBox(bridgeCaption_, services_.bridgeDetected, services_.windows64);
  SetText(kBridgeId, bridge.caption);
  EnableControl(kBridgeId, bridge.enabled);

  EnableApply(false);
  const int page = PreferencesStartPage(start_, problemPage);
  // A negative page means that no particular one is asked for, and the current page stays.
  if (page >= 0) ShowPage(page);
  RecordShownPage();
  loading_ = false;
}

// Records the page itself, because the tab control's own event is ignored while Load is running.
void PreferencesDialog::ShowPage(int index) {
  pages_.ShowPage(index);
  RecordShownPage();
}

void PreferencesDialog::RecordShownPage() {
  const int index = pages_.CurrentPage();
  if (index < 0 || index >= static_cast<int>(std::size(kPageIds))) return;
  shownPage_ = kPageIds[index];
  // The guide follows the page shown (the window tells its listeners only
  // of a change).
  SetHelpId(shownPage_);
}

// Changes nothing in the dialog. It starts from current_, so a setting that has no control here
// keeps its value when the result is applied.
PreferencesFields PreferencesDialog::Fields() const {
  PreferencesFields fields;
  PreferencesValues& v = fields.values;
  v = current_;
  std::wstring* paths[] = {&v.projectRoot, &v.projectTemplateRoot, &v.trackTemplateRoot, &v.wallpaperFile,
                           &v.cachePath,   &v.metronome.soundFolder, &v.pluginScanPaths[0],
                           &v.pluginScanPaths[1], &v.pluginScanPaths[2], &v.pluginScanPaths[3]};
  for (std::size_t i = 0; i < kPathFieldCount; ++i) *paths[i] = Text(kPathFields[i].id);
  for (const TextField& field : kTextFields) v.*field.value = Text(field.id);
  // Rounds down, not towards zero: 7.9 becomes 7 and -0.5 becomes -1.
  for (const NumberField& field : kNumberFields)
    v.*field.value = static_cast<std::int32_t>(std::floor(Edit(field.id).GetValue()));
  for (const CheckField& field : kCheckFields) CheckValue(v, field) = Checked(field.id);
  // These numbers and the combo box items below go into members of their own and leave
  // fields.values untouched, so the values still hold the old settings for them until the plan is
  // worked out.
  for (const RuledField& field : kRuledFields) fields.*field.field = Edit(field.id).GetValue();
  fields.engineBitDepthItem = engineBitDepth_.GetSelection();
  fields.newSoundFormatItem = newSoundFormat_.GetSelection();
  fields.newSoundBitDepthItem = newSoundBitDepth_.GetSelection();
  fields.offlineBufferItem = offlineBuffer_.GetSelection();
  fields.compConversionItem = compConversion_.GetSelection();
  fields.knobModeItem = knobMode_.GetSelection();
  // The item is asked of the window itself. CB_GETCURSEL gives -1 when nothing is selected, while
  // a missing control gives 0.
  HWND list = static_cast<HWND>(FindControl(kMidiInterfaceId));
  fields.metronomeInterfaceItem = list != nullptr ? static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)) : 0;
  fields.keyBar = Text(kKeyBarId);
  fields.keyBeat = Text(kKeyBeatId);
  HWND bridge = static_cast<HWND>(FindControl(kBridgeId));
  fields.bridgeEnabled = bridge != nullptr && IsWindowEnabled(bridge) != FALSE;
  return fields;
}

// Used by OK and Apply alike, and does not refuse. The apply service gets the old values beside
// the plan, so current_ must stay unchanged until the Load that follows an Apply.
bool PreferencesDialog::CanAccept() {
  const PreferencesPlan plan =
      PlanPreferencesApply(Fields(), current_, interfaces_, services_.bridgeDetected, services_.windows64);
  if (services_.apply) services_.apply(plan, current_);
  return true;
}

// Folder buttons are found in a table and their field is checked again after a choice; the image,
// guide and font buttons are handled one by one below. A cancelled chooser changes neither the
// field nor the Apply button.
void PreferencesDialog::Browse(int buttonId) {
  for (const FolderButton& button : kFolderButtons) {
    if (button.buttonId != buttonId) continue;
    if (!services_.browseFolder) return;
    const std::optional<std::wstring> folder = services_.browseFolder(*this, GetText(button.title), Text(button.fieldId));
    if (!folder) return;
    SetText(button.fieldId, *folder);
    CheckPathField(button.fieldId);
    EnableApply(true);
    return;
  }
  std::optional<std::wstring> chosen;
  int fieldId = 0;
  if (buttonId == kWallpaperButtonId || buttonId == kTextureButtonId) {
    fieldId = buttonId == kWallpaperButtonId ? kWallpaperId : kTextureId;
    if (services_.chooseImage) chosen = services_.chooseImage(Text(fieldId));
  } else if (buttonId == kGuideButtonId) {
    fieldId = kGuideId;
    if (services_.chooseGuide) chosen = services_.chooseGuide(Text(fieldId));
  } else if (buttonId == kFontButtonId) {
    fieldId = kFontNameId;
    if (services_.chooseFont) chosen = services_.chooseFont(*this, Text(fieldId));
  }
  // Also covers a button id that matched nothing and a chooser service that is not set.
  if (!chosen) return;
  SetText(fieldId, *chosen);
  // Of the fields reached here only the wallpaper is among the checked paths, so it alone can
  // carry a warning colour left from an earlier path.
  if (fieldId == kWallpaperId) Edit(kWallpaperId).SetBackgroundColor(static_cast<ColorValue>(-1));
  EnableApply(true);
}

// The tests go from particular to general. The tabs, Apply and the two metronome boxes are settled
// by id first, then edit events by their code, and what is left counts as a change only if it is a
// command.
void PreferencesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  if (loading_) return;
  if (controlId == kPagesId) {
    RecordShownPage();
    return;
  }
  if (controlId == kApplyId) {
    lastPreferencesDialogPosition.Remember(Hwnd());
    // The reload fetches the values anew, so the fields then show what was really stored.
    if (CanAccept()) Load();
    return;
  }
  if (controlId == kUseMidiId || controlId == kUseAudioId) {
    UpdateMetronomeEnabling();
    EnableApply(true);
    return;
  }
  // Checks wait until the edit is finished, so a half-typed path is not coloured. The Apply button
  // needs no attention here, having been enabled when the edit began.
  if (event.code == kEventEditEnded) {
    if (controlId == kGainBarId || controlId == kGainBeatId)
      Edit(controlId).SetValue(RoundMetronomeGain(Edit(controlId).GetValue()));
    for (const PathFieldInfo& field : kPathFields)
      if (field.id == controlId) CheckPathField(controlId);
    return;
  }
  if (event.code == kEventEditChanged) return;
  // Typing and the up-down arrows both count as changes; the change events filtered out above add
  // nothing, since the start of the edit was already noted.
  if (event.code == kEventEditBegins || event.code == kEventUpDownStep) {
    EnableApply(true);
    return;
  }
  if (event.code != kEventControlCommand) return;
  for (const FolderButton& button : kFolderButtons)
    if (button.buttonId == controlId) return Browse(controlId);
  if (controlId == kWallpaperButtonId || controlId == kTextureButtonId || controlId == kGuideButtonId ||
      controlId == kFontButtonId)
    return Browse(controlId);
  // These two close the dialog and are no edits, so they must not reach the line below, which
  // treats any other command, such as a click on a check box, as a change.
  if (controlId == IDOK || controlId == IDCANCEL) return;
  EnableApply(true);
}

// The start choice is fixed for the life of the dialog, so the reload after an Apply consults the
// same one again.
int ShowPreferencesDialog(WindowBase* owner, PreferencesDialogServices services, PreferencesStart start) {
  PreferencesDialog dialog(std::move(services), start);
  return RunModalDialog(dialog, owner);
}
