/*
 * Runs one dialog in two forms, chosen by the preset's kind at construction and remembered in
 * library_. In the program form the fields and radio buttons hold the program selection, while
 * keys_ holds the key range that the note fields and the keyboard both change; after each change
 * UpdateProgramFields or UpdateKeyRange makes the controls agree again. In the library form Import
 * fills imported_, which the info text and Export then prefer over the preset's own data. The
 * preset is written only in Store.
 */
#include "dialogs/properties/preset_properties_dialog.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/path_utils.h"
#include "dialogs/properties/preset_data_files.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/property_fields.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/preset.h"
#include "model/events/event_texts.h"

namespace {

constexpr int kAllSides = 15;
constexpr int kKeyboardTop = 10;

std::wstring NoteName(int note) {
  wchar_t text[8] = {};
  NoteNameText(note, text);
  return text;
}

// Clamps the parsed note to the keyboard, so a result below 0 means the lowest key and one past
// the end the highest.
int NoteOfField(const EditControl& field) {
  return std::clamp(ParseNoteName(field.GetText().c_str()), 0, KeyRangeKeyboard::kNotes - 1);
}

// Writes a key's name unless the field already says the same.
void ShowKey(EditControl& field, int note) {
  const std::wstring name = NoteName(note);
  if (field.GetText() != name) WriteFieldText(field, name);
}

// A free function because the base class needs the resource id before library_ and kind_ are
// initialized.
int ResourceFor(const Preset& preset) {
  return IsLibraryPresetKind(preset.GetKind()) ? PresetPropertiesDialog::kLibraryResourceId
                                               : PresetPropertiesDialog::kProgramResourceId;
}

std::wstring ImportRefusal(std::int32_t kind, const std::wstring& path) {
  const wchar_t* what = kind == preset_kind::kSysEx         ? L"a MIDI SysEx file"
                        : kind == preset_kind::kPluginState ? L"a complete VST plugin program file"
                                                            : L"a complete VST plugin bank file";
  return L"'" + path + L"' cannot be imported: it is not " + what + L".";
}

}  // namespace

PresetPropertiesDialog::PresetPropertiesDialog(Preset& preset)
    : PropertyDialog(ResourceFor(preset), position), library_(IsLibraryPresetKind(preset.GetKind())),
      kind_(preset.GetKind()),
      none_(0, 0, kControlRadioButton), pluginProgram_(0, 0, kControlRadioButton),
      programChange_(0, 0, kControlRadioButton) {
  preset_.Set(&preset);
  name_.Bind(*this, kNameId, 0);
  // The library form binds only the name and the info text. The remaining controls stay unbound,
  // so code that uses them must first know that library_ is false.
  if (library_) {
    info_.Bind(*this, kInfoId, 0);
    return;
  }
  none_.Bind(*this, kNoneId, 0);
  pluginProgram_.Bind(*this, kPluginProgramId, 0);
  programChange_.Bind(*this, kProgramChangeId, 0);
  bankMsbOn_.Bind(*this, kBankMsbOnId, 0);
  bankLsbOn_.Bind(*this, kBankLsbOnId, 0);
  BindNumberField(*this, pluginNumber_, kPluginNumberId, 1, kMaximumPluginProgram);
  BindNumberField(*this, midiProgram_, kMidiProgramId, 1, 128);
  BindNumberField(*this, bankMsb_, kBankMsbId, 0, 127);
  BindNumberField(*this, bankLsb_, kBankLsbId, 0, 127);
  lowKey_.Bind(*this, kLowKeyId, 0);
  highKey_.Bind(*this, kHighKeyId, 0);
}

PresetPropertiesDialog::~PresetPropertiesDialog() { preset_.Reset(); }

Preset* PresetPropertiesDialog::EditedPreset() const { return static_cast<Preset*>(preset_.Get()); }

// The bank switches are reported as they stand, even when no program change is selected;
// StoredProgram ignores them in that case. With neither number button checked the selection stays
// at none.
ProgramChoice PresetPropertiesDialog::Choice() const {
  ProgramChoice choice;
  if (pluginProgram_.IsChecked()) choice.selection = ProgramChoiceKind::kPluginProgram;
  if (programChange_.IsChecked()) choice.selection = ProgramChoiceKind::kProgramChange;
  choice.msb = bankMsbOn_.IsChecked();
  choice.lsb = bankLsbOn_.IsChecked();
  return choice;
}

ProgramFields PresetPropertiesDialog::Fields() const {
  ProgramFields fields;
  fields.pluginProgram = static_cast<std::int64_t>(pluginNumber_.GetValue());
  fields.midiProgram = static_cast<std::int64_t>(midiProgram_.GetValue());
  fields.bankMsb = static_cast<std::int64_t>(bankMsb_.GetValue());
  fields.bankLsb = static_cast<std::int64_t>(bankLsb_.GetValue());
  return fields;
}

void PresetPropertiesDialog::ShowFields(const ProgramFields& fields) {
  pluginNumber_.SetValue(static_cast<double>(fields.pluginProgram));
  midiProgram_.SetValue(static_cast<double>(fields.midiProgram));
  bankMsb_.SetValue(static_cast<double>(fields.bankMsb));
  bankLsb_.SetValue(static_cast<double>(fields.bankLsb));
}

void PresetPropertiesDialog::Load(LockToken& /*token*/) {
  const Preset* preset = EditedPreset();
  if (preset == nullptr) return;
  WriteNameField(name_, preset->GetName());
  if (library_) {
    if (kind_ == preset_kind::kLocalBank)
      for (const int id : {kImportId, kExportId})
        if (HWND button = static_cast<HWND>(FindControl(id))) EnableWindow(button, FALSE);
    UpdateInfo();
    return;
  }
  const ProgramChoice choice = ProgramChoiceOf(preset->GetKind());
  none_.SetChecked(choice.selection == ProgramChoiceKind::kNone);
  pluginProgram_.SetChecked(choice.selection == ProgramChoiceKind::kPluginProgram);
  programChange_.SetChecked(choice.selection == ProgramChoiceKind::kProgramChange);
  bankMsbOn_.SetChecked(choice.msb);
  bankLsbOn_.SetChecked(choice.lsb);
  // Shows the full number, including bank bits whose switch is off, before UpdateProgramFields
  // reads the fields back.
  ShowFields(ProgramFieldsOf(static_cast<std::uint32_t>(preset->GetProgramNumber())));
  UpdateProgramFields();
  keys_ = {preset->GetLowNote(), preset->GetHighNote()};
  // The keyboard is centred across its area: an area 20 units wider than the keys leaves 10 on
  // each side. The origin must be known before UpdateKeyRange maps the keys.
  GetControlPosition(kKeyboardAreaId, keyboardArea_);
  keyboard_.origin = {keyboardArea_.x + (keyboardArea_.width - KeyRangeKeyboard::kWidth) / 2,
                      keyboardArea_.y + kKeyboardTop};
  UpdateKeyRange();
}

// Reads the fields into one number by the current selection and shows that number in all of them.
// Plug-in program 130 is number 129, so the MIDI fields show program 2 with LSB 1. Without a
// selection the number is 0, and the fields go to 1, 1, 0 and 0.
void PresetPropertiesDialog::UpdateProgramFields() {
  const ProgramChoice choice = Choice();
  const std::uint32_t number = EditedProgramNumber(choice, Fields());
  const bool midi = choice.selection == ProgramChoiceKind::kProgramChange;
  bankMsbOn_.SetEnabled(midi);
  bankLsbOn_.SetEnabled(midi);
  pluginNumber_.SetEnabled(choice.selection == ProgramChoiceKind::kPluginProgram);
  midiProgram_.SetEnabled(midi);
  bankMsb_.SetEnabled(choice.msb);
  bankLsb_.SetEnabled(choice.lsb);
  ShowFields(ProgramFieldsOf(number));
}

// Call after every change to keys_: it brings the note fields and the keyboard map up to date and
// has the area painted again.
void PresetPropertiesDialog::UpdateKeyRange() {
  ShowKey(lowKey_, keys_.low);
  ShowKey(highKey_, keys_.high);
  KeyRangeMap(keyboard_, keys_.low, keys_.high);
  Invalidate(keyboardArea_);
}

void PresetPropertiesDialog::UpdateInfo() {
  std::wstring text;
  {
    // The lock covers only the reading of the preset; the inner block ends it before the text goes
    // to the control.
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    // Imported data counts before the preset's own, so the size shown is the one OK would store.
    if (const Preset* preset = EditedPreset())
      text = PresetDataInfo(kind_, imported_ ? imported_.size : preset->GetDataSize());
  }
  info_.SetText(text);
}

// Takes over note text whose edit has not been reported as ended. The low field is looked at first
// and pushes the high key up if needed: with keys 48 to 72, a low key of 80 gives 80 to 80. The
// high field is used only when the low one matches keys_.
void PresetPropertiesDialog::ReadKeyFields() {
  const int low = NoteOfField(lowKey_);
  const int high = NoteOfField(highKey_);
  if (low != keys_.low) {
    keys_.low = low;
    keys_.high = std::max(keys_.high, low);
  } else if (high != keys_.high) {
    keys_.high = high;
    keys_.low = std::min(keys_.low, high);
  }
}

void PresetPropertiesDialog::ImportData() {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  if (!services.choosePresetFile) return;
  // The preset's name, made fit for a file name, is the name suggested to the file chooser.
  std::wstring fileName = name_.GetText();
  SanitizeFileName(fileName);
  const std::optional<std::wstring> path = services.choosePresetFile(this, false, fileName, kind_);
  if (!path) return;
  PresetData data = ReadPresetDataFile(kind_, *path);
  // A file that gives no data leaves imported_ as it was, so an earlier import survives a failed
  // one.
  if (!data) {
    if (services.showError) services.showError(this, ImportRefusal(kind_, *path));
    return;
  }
  imported_ = std::move(data);
  UpdateInfo();
}

void PresetPropertiesDialog::ExportData() {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  if (!services.choosePresetFile) return;
  std::wstring fileName = name_.GetText();
  SanitizeFileName(fileName);
  const std::optional<std::wstring> path = services.choosePresetFile(this, true, fileName, kind_);
  if (!path) return;
  std::vector<std::uint8_t> data;
  // Data imported but not yet stored is exported in place of the preset's, matching what the info
  // text describes.
  if (imported_) {
    data.assign(imported_.bytes.get(), imported_.bytes.get() + imported_.size);
  } else {
    // The bytes are copied under the shared lock, so the file can be written after the lock is
    // released.
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    if (const Preset* preset = EditedPreset())
      if (preset->GetData() != nullptr) data.assign(preset->GetData(), preset->GetData() + preset->GetDataSize());
  }
  if (!Succeeded(WritePresetDataFile(kind_, data, name_.GetText(), *path)) && services.showError)
    services.showError(this, L"'" + *path + L"' could not be written.");
}

void PresetPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  if (library_) {
    if (controlId == kImportId) ImportData();
    if (controlId == kExportId) ExportData();
    return;
  }
  // Number and note fields act only when an edit ends, so half-typed text is not rewritten; the
  // buttons and switches act on each of their events.
  const bool editEnded = event.code == kEventEditEnded;
  switch (controlId) {
    case kPluginNumberId:
    case kMidiProgramId:
    case kBankMsbId:
    case kBankLsbId:
      if (editEnded) UpdateProgramFields();
      break;
    case kNoneId:
    case kPluginProgramId:
    case kProgramChangeId:
    case kBankMsbOnId:
    case kBankLsbOnId: UpdateProgramFields(); break;
    case kLowKeyId:
      if (!editEnded) break;
      // The edited end wins and the other follows: with keys 48 to 60, a new low key of 64 gives
      // 64 to 64.
      keys_.low = NoteOfField(lowKey_);
      keys_.high = std::max(keys_.high, keys_.low);
      UpdateKeyRange();
      break;
    case kHighKeyId:
      if (!editEnded) break;
      keys_.high = NoteOfField(highKey_);
      keys_.low = std::min(keys_.low, keys_.high);
      UpdateKeyRange();
      break;
    default: break;
  }
}

void PresetPropertiesDialog::PaintOverlay(Painter& painter, const Rect& rect) {
  Rect clip = keyboardArea_;
  // clip shrinks to the part of the keyboard area that needs painting; nothing is drawn when the
  // two do not meet.
  if (library_ || !IntersectRect(clip, rect)) return;
  // The layers are drawn back to front into the buffer: background, keys, labels, then the shadow.
  // The ticket ties the closing call to this one, so a return in between would leave the buffer
  // open.
  const int ticket = painter.BeginBackBuffer(keyboardArea_);
  painter.FillSolidRect(keyboardArea_, AdjustColorLightness(ResolveThemeColor(ThemeColorRef(16)), -2), clip);
  keyboard_.PaintKeys(painter, clip);
  keyboard_.PaintLabels(painter, keyboard_.origin.y + KeyRangeKeyboard::kLabelGap, clip);
  DrawSoftShadow(painter, kAllSides, keyboardArea_, clip);
  painter.EndBackBuffer(ticket);
}

bool PresetPropertiesDialog::OnLeftDown(WidgetEvent& event) {
  // A press that TrackKeyRange does not take is reported as unhandled and starts no drag.
  if (library_ || !TrackKeyRange(keyboard_, {event.x, event.y}, keys_)) return false;
  UpdateKeyRange();
  dragging_ = true;
  CaptureSystemMouse();
  return true;
}

bool PresetPropertiesDialog::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  // Once a drag runs, moves count as handled even where TrackKeyRange takes no key; the range then
  // stays as it was.
  if (TrackKeyRange(keyboard_, {event.x, event.y}, keys_)) UpdateKeyRange();
  return true;
}

bool PresetPropertiesDialog::OnLeftUp(WidgetEvent& event) {
  if (!dragging_) return false;
  // The release point is tracked once more before the drag ends, so the last position counts even
  // without a move event there.
  if (TrackKeyRange(keyboard_, {event.x, event.y}, keys_)) UpdateKeyRange();
  dragging_ = false;
  ReleaseSystemMouse();
  return true;
}

// The drag ends with the keys it has reached; the range from before the press is not restored.
void PresetPropertiesDialog::OnCancelMode() { dragging_ = false; }

void PresetPropertiesDialog::Store(LockToken& token) {
  Preset* preset = EditedPreset();
  if (preset == nullptr) return;
  // Has to come before the range is stored, so that a note typed just before OK is not lost.
  if (!library_) ReadKeyFields();
  preset->SetName(token, name_.GetText());
  if (library_) {
    // Without an import the preset's data is left alone. The dialog still owns the buffer passed
    // here.
    if (imported_) preset->SetData(token, imported_.bytes.get(), imported_.size);
    return;
  }
  const PresetProgram program = StoredProgram(Choice(), Fields());
  preset->SetKind(token, program.kind);
  preset->SetProgramNumber(token, static_cast<std::int32_t>(program.number));
  // The lower key goes first, whichever way round keys_ holds the two.
  preset->SetNoteRange(token, static_cast<std::uint8_t>(std::min(keys_.low, keys_.high)),
                       static_cast<std::uint8_t>(std::max(keys_.low, keys_.high)));
}
