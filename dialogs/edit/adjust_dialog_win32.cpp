/*
 * Runs a table of value fields in which fields_, values_ and edits_ share one index, while knobs
 * carry that index themselves because a field may have none. Edit events go through ReadField, and
 * knob presses and drags through SetField. Both store into the class's statics and are followed by
 * OnFieldChanged and then PreviewStep, which hands over to the derived dialog's RunPreview. The
 * constructor binds the controls, and OnInitDialog fills them and places the knobs. CanAccept
 * keeps the action, otherwise the destructor takes it back.
 */
#include "dialogs/edit/adjust_dialog.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "dialogs/properties/startup_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/remembered_position.h"

namespace {

constexpr ColorValue kDialogFace = ThemeColorRef(ThemePalette::kFirstSystemColor);

// Two calls within the same system timer tick give the same seed.
std::uint32_t MillisecondSeed() { return static_cast<std::uint32_t>(GetTickCount()); }

}  // namespace

// A whole-number value rounds halves away from zero: 2.5 is stored as 3 and -2.5 as -3. Callers
// therefore compare Get() before and after to see whether anything changed.
void AdjustValueRef::Set(double value) noexcept {
  if (whole_ != nullptr)
    *whole_ = static_cast<std::int32_t>(std::lround(value));
  else
    *decimal_ = value;
}

AdjustDialog::AdjustDialog(int resourceId, RememberedPosition& position, Sequence& target,
                           std::vector<AdjustFieldSpec> fields, std::vector<AdjustValueRef> values, int previewId,
                           bool& previewOn)
    : ModalDialog(resourceId),
      position_(position),
      preview_(target),
      fields_(std::move(fields)),
      values_(std::move(values)),
      previewId_(previewId),
      previewOn_(previewOn),
      seed_(MillisecondSeed()) {
  for (const AdjustFieldSpec& field : fields_) {
    auto edit = std::make_unique<EditControl>();
    if (field.reading == AdjustFieldReading::kText) {
      edit->Bind(*this, field.editId, 0);
    } else {
      edit->Bind(*this, field.editId, kControlNumeric | kControlBuddy);
      // The edit works in shown units: a minimum of -1200 with unitsPerShown 100 becomes -12.
      edit->SetRange(static_cast<double>(field.minimum) / field.unitsPerShown,
                     static_cast<double>(field.maximum) / field.unitsPerShown);
    }
    // Text fields get an entry too, so that a field's number stays its index in edits_.
    edits_.push_back(std::move(edit));
  }
  previewBox_.Bind(*this, previewId_, 0);
}

AdjustDialog::~AdjustDialog() {
  if (preview_.HasAction()) preview_.TakeBack();
}

bool AdjustDialog::OnInitDialog() {
  position_.MoveThere(Hwnd());
  ShowFields();
  previewBox_.SetChecked(previewOn_);
  // Knobs left from an earlier opening would otherwise be hit and painted twice.
  knobs_.Clear();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].knobId == 0) continue;
    Rect placeholder;
    GetControlPosition(fields_[i].knobId, placeholder);
    // The field number goes along because skipped fields make the knob's own index fall behind it.
    knobs_.Add(static_cast<int>(i), {fields_[i].minimum, fields_[i].maximum, fields_[i].knobStep}, placeholder);
  }
  ShowValues();
  PreviewStep();
  return true;
}

bool AdjustDialog::CanAccept() {
  // A value typed just before OK has not been read yet: with Preview on it
  // is previewed first, so that the kept action has the values shown.
  bool changed = false;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (ReadField(static_cast<int>(i))) {
      OnFieldChanged(static_cast<int>(i));
      changed = true;
    }
  if (changed) PreviewStep();
  // With Preview off no step has run yet, so the action is forced here; otherwise OK would have
  // nothing to keep.
  if (!preview_.HasAction()) PreviewStep(true);
  preview_.Keep();
  return true;
}

void AdjustDialog::OnEndDialog(int /*result*/) { position_.Remember(Hwnd()); }

void AdjustDialog::PreviewStep(bool forced) {
  if (!forced && !previewOn_) return;
  RunPreview(preview_);
}

double AdjustDialog::ReadEdit(int field) {
  const AdjustFieldSpec& spec = FieldSpec(field);
  double value = FieldEdit(field).GetValue() * spec.unitsPerShown;
  switch (spec.reading) {
    case AdjustFieldReading::kIntegerPart: value = std::trunc(value); break;
    case AdjustFieldReading::kRounded: value = std::round(value); break;
    case AdjustFieldReading::kDecimals:
    case AdjustFieldReading::kText: break;
  }
  return std::clamp(value, static_cast<double>(spec.minimum), static_cast<double>(spec.maximum));
}

void AdjustDialog::ShowFields() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    ShowEdit(static_cast<int>(i), values_[i].Get());
    RedrawKnob(static_cast<int>(i));
  }
}

void AdjustDialog::ShowEdit(int field, double value) {
  const AdjustFieldSpec& spec = FieldSpec(field);
  // A whole-number field shows a remembered value with decimals rounded.
  if (spec.reading != AdjustFieldReading::kDecimals) value = std::round(value);
  // Rounding came first, in kept units: 123.4 hundredths show as 1.23, not as 1.
  FieldEdit(field).SetValue(value / spec.unitsPerShown);
}

// Compares what was stored, not what was typed: over a whole value of 5, a typed 5.4 rounds back
// to 5 and counts as unchanged. The caller must follow a true result with OnFieldChanged and
// PreviewStep.
bool AdjustDialog::ReadField(int field) {
  AdjustValueRef& target = values_[static_cast<std::size_t>(field)];
  const double before = target.Get();
  target.Set(ReadEdit(field));
  if (target.Get() == before) return false;
  RedrawKnob(field);
  return true;
}

void AdjustDialog::SetField(int field, double value) {
  const AdjustFieldSpec& spec = FieldSpec(field);
  AdjustValueRef& target = values_[static_cast<std::size_t>(field)];
  const double before = target.Get();
  target.Set(std::clamp(value, static_cast<double>(spec.minimum), static_cast<double>(spec.maximum)));
  // Ends here for a knob drag that stays within one step, so such mouse moves cost no preview.
  if (target.Get() == before) return;
  ShowEdit(field, target.Get());
  RedrawKnob(field);
  // Comes before the preview step so that a dialog can bring its other state in line first.
  OnFieldChanged(field);
  PreviewStep();
}

void AdjustDialog::EnableField(int field, bool on) { edits_[static_cast<std::size_t>(field)]->SetEnabled(on); }

// Between calls the seed stays fixed, so a dialog that passes it on gets the same random numbers
// while other values change.
void AdjustDialog::NewSeed() { seed_ = MillisecondSeed(); }

void AdjustDialog::Regenerate() {
  NewSeed();
  PreviewStep();
}

// Keeps the address of the option, which must outlive the box. The other methods dereference it,
// so this call comes first.
void AdjustClipboardBox::Bind(WindowBase& dialog, int id, bool& option) {
  box_.Bind(dialog, id, 0);
  option_ = &option;
}

// The box can be checked and disabled at once: the option is remembered even while there is
// nothing to copy.
void AdjustClipboardBox::Show(bool available) {
  box_.SetChecked(*option_);
  box_.SetEnabled(available);
}

// The option is stored even without an event; only the result depends on one.
bool AdjustClipboardBox::Clicked(bool available) {
  *option_ = box_.IsChecked();
  return *option_ && available;
}

void AdjustClipboardBox::SwitchOff() {
  *option_ = false;
  box_.SetChecked(false);
}

void AdjustClipboardBox::SwitchOn() {
  *option_ = true;
  box_.SetChecked(true);
}

// Rounds because knobs move in whole units (49.6 stands at 50), and clamps because a value written
// straight into the statics has not been held to the range.
std::int32_t AdjustDialog::KnobValue(int field) const {
  const AdjustFieldSpec& spec = FieldSpec(field);
  return std::clamp(static_cast<std::int32_t>(std::lround(FieldValue(field))), spec.minimum, spec.maximum);
}

void AdjustDialog::RedrawKnob(int field) {
  const Rect square = knobs_.SquareOf(field);
  // The width is 0 for a field without a knob, and also before OnInitDialog has added the knobs.
  if (square.width > 0) Invalidate(square);
}

void AdjustDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  if (controlId == previewId_) {
    previewOn_ = previewBox_.IsChecked();
    if (previewOn_)
      PreviewStep();
    else
      preview_.TakeBack();
    return;
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].editId != controlId) continue;
    // Other events of a field's edit, such as keystrokes, stop here and do not reach
    // OnOtherControl.
    if (event.code != kEventUpDownStep && event.code != kEventEditEnded) return;
    if (ReadField(static_cast<int>(i))) {
      OnFieldChanged(static_cast<int>(i));
      PreviewStep();
    }
    return;
  }
  OnOtherControl(controlId, event);
}

void AdjustDialog::PaintBackground(Painter& painter, const Rect& rect) {
  // The fill has to come before the knobs, or it would cover them.
  painter.FillSolidRect(rect, ResolveThemeColor(kDialogFace), rect);
  for (std::size_t k = 0; k < knobs_.Count(); ++k) {
    const ControlImage& knob = knobs_.Image(k);
    Rect area = knob.Square();
    if (!IntersectRect(area, rect)) continue;
    knob.DrawFrame(painter, KnobValue(knobs_.FieldOf(k)), area, StartupColors());
  }
}

bool AdjustDialog::OnLeftDown(WidgetEvent& event) {
  const std::optional<int> field = knobs_.FieldAt({event.x, event.y});
  if (!field) return false;
  if ((event.flags & kKeyCtrl) != 0) {
    SetField(*field, fields_[static_cast<std::size_t>(*field)].defaultValue);
    return true;
  }
  // A number typed into the edit may still be unread. Reading it first lets the drag start from
  // the number shown.
  if (ReadField(*field)) {
    OnFieldChanged(*field);
    PreviewStep();
  }
  knobs_.BeginDrag(*field, {event.x, event.y}, KnobValue(*field), (event.flags & kKeyShift) != 0);
  // With the capture, moves and the button release still arrive when the pointer leaves the
  // dialog.
  CaptureSystemMouse();
  return true;
}

bool AdjustDialog::OnMouseMove(WidgetEvent& event) {
  if (!knobs_.Dragging()) return false;
  // Moves queued behind this one make it stale: only the last one counts.
  MSG later{};
  while (PeekMessageW(&later, static_cast<HWND>(Hwnd()), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    // Coordinates are signed: with the capture held, a pointer 5 pixels left of the client area
    // arrives as 65531 and must become -5.
    event.x = static_cast<short>(LOWORD(later.lParam));
    event.y = static_cast<short>(HIWORD(later.lParam));
  }
  SetField(knobs_.DraggedField(), knobs_.DragValue({event.x, event.y}));
  return true;
}

// The last move has already stored and previewed its value, so only the drag itself ends.
bool AdjustDialog::OnLeftUp(WidgetEvent& /*event*/) {
  if (!knobs_.Dragging()) return false;
  knobs_.EndDrag();
  ReleaseSystemMouse();
  return true;
}

bool AdjustDialog::OnRightDown(WidgetEvent& /*event*/) {
  if (!knobs_.Dragging()) return false;
  // Must be read before CancelDrag, after which DraggedField gives -1.
  const int field = knobs_.DraggedField();
  const std::int32_t back = knobs_.CancelDrag();
  ReleaseSystemMouse();
  SetField(field, back);
  return true;
}

// The value reached so far stays; nothing goes back to the value at press.
void AdjustDialog::OnCancelMode() { knobs_.EndDrag(); }
