#pragma once
// Program Preset Properties and Library Preset Properties (windows tree),
// one dialog on two templates by the preset's kind. A program preset
// (kinds 0 to 5) gets its name, its program selection (none, a plug-in
// program number, a MIDI program change with optional bank controllers)
// and its key range, typed as note names or set by clicking and dragging
// on the keyboard. A library preset (kinds 6 to 9) gets its name and shows
// what its data holds; Import reads new data from a file (kept until OK),
// Export writes the data to one (a local bank has neither). OK writes
// through the preset's setters; nothing is undoable.

#include "core/refs/object_ref.h"
#include "model/devices/preset.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/key_range_keyboard.h"
#include "dialogs/properties/preset_program_fields.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/static_text_control.h"


class PresetPropertiesDialog : public PropertyDialog, public ClassPosition<PresetPropertiesDialog> {
 public:
  static constexpr int kProgramResourceId = 1043;
  static constexpr int kLibraryResourceId = 1046;
  static constexpr int kNameId = 2560;
  static constexpr int kNoneId = 2567;
  static constexpr int kPluginProgramId = 2568;
  static constexpr int kPluginNumberId = 2561;
  static constexpr int kProgramChangeId = 2569;
  static constexpr int kMidiProgramId = 2562;
  static constexpr int kBankMsbOnId = 2565;
  static constexpr int kBankMsbId = 2554;
  static constexpr int kBankLsbOnId = 2566;
  static constexpr int kBankLsbId = 2555;
  static constexpr int kLowKeyId = 2564;
  static constexpr int kHighKeyId = 2563;
  static constexpr int kKeyboardAreaId = 2559;
  static constexpr int kInfoId = 2556;
  static constexpr int kImportId = 2558;
  static constexpr int kExportId = 2557;

  // Under the project lock.
  explicit PresetPropertiesDialog(Preset& preset);
  ~PresetPropertiesDialog() override;

  bool IsLibraryDialog() const { return library_; }
  KeyRange WorkingKeys() const { return keys_; }
  const KeyRangeKeyboard& Keyboard() const { return keyboard_; }

  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void PaintOverlay(Painter& painter, const Rect& rect) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCancelMode() override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  Preset* EditedPreset() const;
  ProgramChoice Choice() const;
  ProgramFields Fields() const;
  void ShowFields(const ProgramFields& fields);
  void UpdateProgramFields();
  void UpdateKeyRange();
  void UpdateInfo();
  void ReadKeyFields();
  void ImportData();
  void ExportData();

  ObjectRef preset_;
  bool library_;
  std::int32_t kind_;
  // Data read by Import, stored on OK.
  PresetData imported_;
  EditControl name_;
  CheckBoxControl none_;
  CheckBoxControl pluginProgram_;
  CheckBoxControl programChange_;
  CheckBoxControl bankMsbOn_;
  CheckBoxControl bankLsbOn_;
  EditControl pluginNumber_;
  EditControl midiProgram_;
  EditControl bankMsb_;
  EditControl bankLsb_;
  EditControl lowKey_;
  EditControl highKey_;
  StaticTextControl info_;
  KeyRange keys_;
  KeyRangeKeyboard keyboard_;
  Rect keyboardArea_;
  bool dragging_ = false;
};
