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
#include <vector>

#include "core/project_lock.h"
#include "dialogs/edit/adjust_knobs.h"
#include "dialogs/edit/adjust_preview.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class RememberedPosition;
class Sequence;

// One value field: its edit, its knob's placeholder (0: none), its range
// and its default (also the Ctrl-click value).
struct AdjustFieldSpec {
  int editId;
  int knobId;
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
};

class AdjustDialog : public ModalDialog {
 public:
  // Under the project lock. The values are the class's statics, one per
  // field, in the order of the fields.
  AdjustDialog(int resourceId, RememberedPosition& position, Sequence& target, std::vector<AdjustFieldSpec> fields,
               std::vector<std::int32_t*> values, int previewId, bool& previewOn);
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

  // Sets a field from a knob or a default: the edit shows it, the knob is
  // redrawn, a preview step runs; nothing when it is unchanged.
  void SetField(int field, std::int32_t value);
  // Reads the edit; true when the value changed.
  bool ReadField(int field);
  void EnableField(int field, bool on);
  void NewSeed();
  AdjustPreview& Preview() { return preview_; }

 private:
  void RedrawKnob(int field);

  RememberedPosition& position_;
  AdjustPreview preview_;
  std::vector<AdjustFieldSpec> fields_;
  std::vector<std::int32_t*> values_;
  std::vector<std::unique_ptr<EditControl>> edits_;
  CheckBoxControl previewBox_;
  int previewId_;
  bool& previewOn_;
  AdjustKnobs knobs_;
  std::uint32_t seed_;
};
