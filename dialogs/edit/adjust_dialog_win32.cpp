#include "dialogs/edit/adjust_dialog.h"

#include <windows.h>

#include <cmath>
#include <utility>

#include "dialogs/properties/startup_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/remembered_position.h"

namespace {

constexpr ColorValue kDialogFace = ThemeColorRef(ThemePalette::kFirstSystemColor);

std::uint32_t MillisecondSeed() { return static_cast<std::uint32_t>(GetTickCount()); }

}  // namespace

AdjustDialog::AdjustDialog(int resourceId, RememberedPosition& position, Sequence& target,
                           std::vector<AdjustFieldSpec> fields, std::vector<std::int32_t*> values, int previewId,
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
    edit->Bind(*this, field.editId, kControlNumeric | kControlBuddy);
    edit->SetRange(field.minimum, field.maximum);
    edits_.push_back(std::move(edit));
  }
  previewBox_.Bind(*this, previewId_, 0);
}

AdjustDialog::~AdjustDialog() {
  if (preview_.HasAction()) preview_.TakeBack();
}

bool AdjustDialog::OnInitDialog() {
  position_.MoveThere(Hwnd());
  for (std::size_t i = 0; i < fields_.size(); ++i) edits_[i]->SetValue(*values_[i]);
  previewBox_.SetChecked(previewOn_);
  knobs_.Clear();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].knobId == 0) continue;
    Rect placeholder;
    GetControlPosition(fields_[i].knobId, placeholder);
    knobs_.Add(static_cast<int>(i), {fields_[i].minimum, fields_[i].maximum}, placeholder);
  }
  ShowValues();
  PreviewStep();
  return true;
}

bool AdjustDialog::CanAccept() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::int32_t value = static_cast<std::int32_t>(std::trunc(edits_[i]->GetValue()));
    *values_[i] = std::clamp(value, fields_[i].minimum, fields_[i].maximum);
  }
  if (!preview_.HasAction()) PreviewStep(true);
  preview_.Keep();
  return true;
}

void AdjustDialog::OnEndDialog(int /*result*/) { position_.Remember(Hwnd()); }

void AdjustDialog::PreviewStep(bool forced) {
  if (!forced && !previewOn_) return;
  RunPreview(preview_);
}

bool AdjustDialog::ReadField(int field) {
  const auto i = static_cast<std::size_t>(field);
  const std::int32_t value =
      std::clamp(static_cast<std::int32_t>(std::trunc(edits_[i]->GetValue())), fields_[i].minimum, fields_[i].maximum);
  if (value == *values_[i]) return false;
  *values_[i] = value;
  RedrawKnob(field);
  return true;
}

void AdjustDialog::SetField(int field, std::int32_t value) {
  const auto i = static_cast<std::size_t>(field);
  value = std::clamp(value, fields_[i].minimum, fields_[i].maximum);
  if (value == *values_[i]) return;
  *values_[i] = value;
  edits_[i]->SetValue(value);
  RedrawKnob(field);
  OnFieldChanged(field);
  PreviewStep();
}

void AdjustDialog::EnableField(int field, bool on) { edits_[static_cast<std::size_t>(field)]->SetEnabled(on); }

void AdjustDialog::NewSeed() { seed_ = MillisecondSeed(); }

void AdjustDialog::RedrawKnob(int field) {
  const Rect square = knobs_.SquareOf(field);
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
  painter.FillSolidRect(rect, ResolveThemeColor(kDialogFace), rect);
  for (std::size_t k = 0; k < knobs_.Count(); ++k) {
    const ControlImage& knob = knobs_.Image(k);
    Rect area = knob.Square();
    if (!IntersectRect(area, rect)) continue;
    knob.DrawFrame(painter, *values_[static_cast<std::size_t>(knobs_.FieldOf(k))], area, StartupColors());
  }
}

bool AdjustDialog::OnLeftDown(WidgetEvent& event) {
  const std::optional<int> field = knobs_.FieldAt({event.x, event.y});
  if (!field) return false;
  if ((event.flags & kKeyCtrl) != 0) {
    SetField(*field, fields_[static_cast<std::size_t>(*field)].defaultValue);
    return true;
  }
  if (ReadField(*field)) {
    OnFieldChanged(*field);
    PreviewStep();
  }
  knobs_.BeginDrag(*field, {event.x, event.y}, *values_[static_cast<std::size_t>(*field)],
                   (event.flags & kKeyShift) != 0);
  CaptureSystemMouse();
  return true;
}

bool AdjustDialog::OnMouseMove(WidgetEvent& event) {
  if (!knobs_.Dragging()) return false;
  // Moves queued behind this one make it stale: only the last one counts.
  MSG later{};
  while (PeekMessageW(&later, static_cast<HWND>(Hwnd()), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    event.x = static_cast<short>(LOWORD(later.lParam));
    event.y = static_cast<short>(HIWORD(later.lParam));
  }
  SetField(knobs_.DraggedField(), knobs_.DragValue({event.x, event.y}));
  return true;
}

bool AdjustDialog::OnLeftUp(WidgetEvent& /*event*/) {
  if (!knobs_.Dragging()) return false;
  knobs_.EndDrag();
  ReleaseSystemMouse();
  return true;
}

bool AdjustDialog::OnRightDown(WidgetEvent& /*event*/) {
  if (!knobs_.Dragging()) return false;
  const int field = knobs_.DraggedField();
  const std::int32_t back = knobs_.CancelDrag();
  ReleaseSystemMouse();
  SetField(field, back);
  return true;
}

void AdjustDialog::OnCancelMode() { knobs_.EndDrag(); }
