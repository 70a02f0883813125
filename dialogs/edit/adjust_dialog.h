#pragma once
// The frame the adjust dialogs share (windows tree): numeric edits with
// up-down buddies whose values live in the dialog class's process-wide
// values, a knob beside each field that has a placeholder, the Preview box
// whose live action the dialog keeps up to date and takes back on Cancel,
// OK that keeps one action, and the screen place where the class's dialog
// was last closed.
//
// A field's edit is read when its spin arrows step it or when it loses the
// focus after a change, never on each keystroke; a changed value runs one
// preview step. Knobs: a press within a knob's radius drags it (Shift:
// fine), Ctrl sets the field's default, a right press during the drag goes
// back to the value at press.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/project_lock.h"
#include "dialogs/edit/adjust_knobs.h"
#include "dialogs/edit/adjust_preview.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

#include "gui/windows/remembered_position.h"

class IniFile;
class Sequence;

// How a field takes the number typed into its edit.
enum class AdjustFieldReading : std::uint8_t {
  kIntegerPart,  // the number cut to its integer part
  kRounded,      // the nearest whole number
  kDecimals,     // the number as typed
  kText,         // a text the dialog reads and writes itself
};

// One value field: its edit, its knob's placeholder (0: none), its range
// and its default (also the Ctrl-click value), in the unit the value is
// kept in. The edit shows the value divided by unitsPerShown (hundredths
// kept, decibels shown); the knob moves in steps of knobStep units.
struct AdjustFieldSpec {
  int editId;
  int knobId;
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
  AdjustFieldReading reading = AdjustFieldReading::kIntegerPart;
  std::int32_t unitsPerShown = 1;
  std::int32_t knobStep = 1;
};

// A field's process-wide value: a whole number in most dialogs, a number
// with decimals where the field keeps them.
class AdjustValueRef {
 public:
  AdjustValueRef(std::int32_t& value) : whole_(&value) {}  // NOLINT(google-explicit-constructor)
  AdjustValueRef(double& value) : decimal_(&value) {}      // NOLINT(google-explicit-constructor)
  double Get() const noexcept { return whole_ != nullptr ? *whole_ : *decimal_; }
  void Set(double value) noexcept;

 private:
  std::int32_t* whole_ = nullptr;
  double* decimal_ = nullptr;
};

// The Clipboard box of the dialogs that can take their values from a copied
// event. Its option is kept with the dialog's values; the box is enabled
// only while the clipboard holds an event of the dialog's kind.
class AdjustClipboardBox {
 public:
  void Bind(WindowBase& dialog, int id, bool& option);
  // At opening: the box shows the option, enabled when there is an event.
  void Show(bool available);
  // The option follows the box; true when it is now on and there is an event.
  bool Clicked(bool available);
  // A copied value field set by hand.
  void SwitchOff();
  void SwitchOn();

 private:
  CheckBoxControl box_;
  bool* option_ = nullptr;
};

class AdjustDialog : public ModalDialog {
 public:
  // Under the project lock. The values are the class's statics, one per
  // field, in the order of the fields.
  AdjustDialog(int resourceId, RememberedPosition& position, Sequence& target, std::vector<AdjustFieldSpec> fields,
               std::vector<AdjustValueRef> values, int previewId, bool& previewOn);
  // Takes the dialog's action back unless OK kept it.
  ~AdjustDialog() override;

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCancelMode() override;

  const AdjustKnobs& Knobs() const { return knobs_; }
  std::uint32_t Seed() const noexcept { return seed_; }

 protected:
  // Performs or updates the dialog's action with the current values, only
  // while Preview is checked unless forced.
  void PreviewStep(bool forced = false);
  // The dialog's own preview of the current values.
  virtual void RunPreview(AdjustPreview& preview) = 0;
  // After a field's value changed by edit, knob or default.
  virtual void OnFieldChanged(int /*field*/) {}
  // The other controls' events.
  virtual void OnOtherControl(int /*controlId*/, WidgetEvent& /*event*/) {}
  // Into the edits and boxes before the first preview step.
  virtual void ShowValues() {}
  // The edit's number in the field's unit, held to the field's range.
  virtual double ReadEdit(int field);
  // Writes the value into the field's edit.
  virtual void ShowEdit(int field, double value);

  // Sets a field from a knob, a default or a copied event: the edit shows
  // it, the knob is redrawn, a preview step runs; nothing when it is
  // unchanged.
  void SetField(int field, double value);
  // Reads the edit; true when the value changed.
  bool ReadField(int field);
  // Every edit and knob shows its value again, without a preview step.
  void ShowFields();
  void EnableField(int field, bool on);
  void NewSeed();
  // "Regenerate random numbers": a new seed, then a preview step.
  void Regenerate();
  AdjustPreview& Preview() { return preview_; }
  const AdjustFieldSpec& FieldSpec(int field) const { return fields_[static_cast<std::size_t>(field)]; }
  EditControl& FieldEdit(int field) { return *edits_[static_cast<std::size_t>(field)]; }
  double FieldValue(int field) const { return values_[static_cast<std::size_t>(field)].Get(); }

 private:
  void RedrawKnob(int field);
  // The knob's position for the field's value.
  std::int32_t KnobValue(int field) const;

  RememberedPosition& position_;
  AdjustPreview preview_;
  std::vector<AdjustFieldSpec> fields_;
  std::vector<AdjustValueRef> values_;
  std::vector<std::unique_ptr<EditControl>> edits_;
  CheckBoxControl previewBox_;
  int previewId_;
  bool& previewOn_;
  AdjustKnobs knobs_;
  std::uint32_t seed_;
};

// What each adjust dialog class keeps once for the run: its values (with
// the setup section its settings type loads and saves), the place its
// dialog was last closed at, and its Preview option (not kept on disk).
template <class Dialog, class Settings>
class AdjustDialogOf : public AdjustDialog {
 public:
  static Settings& Values() {
    static Settings values;
    return values;
  }
  static void LoadSettings(IniFile& setup) { Values().Load(setup); }
  static void SaveSettings(IniFile& setup) { Values().Save(setup); }
  static RememberedPosition& LastPosition() {
    static RememberedPosition position;
    return position;
  }
  static bool& PreviewOn() {
    static bool on = false;
    return on;
  }

 protected:
  AdjustDialogOf(Sequence& target, std::vector<AdjustFieldSpec> fields, std::vector<AdjustValueRef> values)
      : AdjustDialog(Dialog::kResourceId, LastPosition(), target, std::move(fields), std::move(values),
                     Dialog::kPreviewId, PreviewOn()) {}
};

// The frame's fields of a table whose rows give the edit and knob ids, the
// range and the default.
template <class Rows>
std::vector<AdjustFieldSpec> AdjustFieldsOf(const Rows& rows) {
  std::vector<AdjustFieldSpec> fields;
  for (const auto& row : rows) fields.push_back({row.editId, row.knobId, row.minimum, row.maximum, row.defaultValue});
  return fields;
}

// The values of a table's rows, each row naming its member of the settings.
template <class Settings, class Rows>
std::vector<AdjustValueRef> AdjustValuesOf(Settings& settings, const Rows& rows) {
  std::vector<AdjustValueRef> values;
  for (const auto& row : rows) values.emplace_back(settings.*row.member);
  return values;
}
