/*
 * Shows a track's events as rows that point straight at the model's events, and turns presses,
 * drags and keys into actions of the arrangement. Rebuild fills the rows, EventAt turns a row back
 * into its event, and RowKnobParameter decides which rows take value edits. A knob drag runs from
 * OnLeftDown through OnMouseMove to OnLeftUp, with drag_ holding its state between the calls.
 * Selection runs both ways: FollowEventSelection copies it from the events, OnRowStateChanged
 * writes it to them.
 */
#include "pages/inspector/inspector_event_list.h"

#include <algorithm>

#include "actions/properties/event_property_actions.h"
#include "editor/makers/edit_action_makers.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/undo_history.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

constexpr int kLeftKey = 0x25;
constexpr int kRightKey = 0x27;
constexpr int kModifierFlags = kKeyShift | kKeyCtrl | kKeyAlt;
// Below this much room the name is not cut.
constexpr std::int32_t kLeastCutWidth = 29;

bool IsListedKind(const Event& event) {
  switch (event.Kind()) {
    case EventKind::Param:
    case EventKind::SysEx:
    case EventKind::Seq:
    case EventKind::Sound: return true;
    default: return false;
  }
}

}  // namespace

// A result other than null also proves that the event is a ParamEvent; OnLeftDown, OnKey and
// PaintRow rely on this for their static_cast.
const Parameter* RowKnobParameter(const Event& event) {
  if (!event.IsParam()) return nullptr;
  const auto* parameter = dynamic_cast<const Parameter*>(static_cast<const ParamEvent&>(event).GetParameter());
  return parameter != nullptr && parameter->IsStepped() ? parameter : nullptr;
}

std::wstring EventRowText(const Event& event) {
  switch (event.Kind()) {
    case EventKind::Param: {
      const DatabaseObject* parameter = static_cast<const ParamEvent&>(event).GetParameter();
      return parameter != nullptr ? parameter->GetName() : std::wstring();
    }
    case EventKind::SysEx: {
      const wchar_t* maker = static_cast<const SysExEvent&>(event).GetManufacturerName();
      return std::wstring(L"SysEx: ") + (maker != nullptr && *maker != 0 ? maker : L"Unknown");
    }
    case EventKind::Seq:
    case EventKind::Sound: {
      const auto& source = static_cast<const SourceEvent&>(event);
      // Only a sound event's own label counts; a sequence event goes straight on to its source's
      // name.
      if (event.IsSound() && source.name != nullptr && *source.name != 0) return source.name;
      const DatabaseObject* played = source.Source();
      return played != nullptr ? played->GetName() : std::wstring();
    }
    default: return {};
  }
}

EventRowMarks EventRowMarksOf(const Event& event) {
  EventRowMarks marks;
  marks.length = event.IsRanged() && event.length > 0;
  if (event.IsSound()) {
    const auto* sound = dynamic_cast<const Sound*>(static_cast<const SourceEvent&>(event).Source());
    marks.stereo = sound != nullptr && sound->GetChannelCount() > 1;
  }
  return marks;
}

std::wstring ParameterValueText(std::int32_t value, std::int32_t origin) {
  // Widened to 64 bits so that the subtraction cannot overflow: value 10 with origin 64 gives
  // "-54".
  return std::to_wstring(std::int64_t{value} - origin);
}

std::wstring CutWithDots(const std::wstring& text, std::int32_t width,
                         const std::function<std::int32_t(const std::wstring&)>& measure) {
  if (width <= kLeastCutWidth || measure(text) <= width) return text;
  // Drops one character at a time until the rest and the dots fit. At 7 pixels a character, 12
  // characters (84) in a width of 70 end as 7 characters and "...". If nothing fits, the dots
  // stand alone.
  std::size_t length = text.size();
  while (length > 0 && measure(text.substr(0, length) + L"...") > width) --length;
  return text.substr(0, length) + L"...";
}

InspectorEventList::InspectorEventList() {
  multiSelect = true;
  scrollBarSide = kBarRight;
  backgroundColor = ThemeColorRef(ThemePalette::kListBackground);
  knob_.color = ThemeColorRef(ThemePalette::kPanelBackground);
}

InspectorEventList::~InspectorEventList() = default;

std::int32_t InspectorEventList::MeasureText(const std::wstring& text) const {
  return textWidth ? textWidth(text) : static_cast<std::int32_t>(text.size()) * 7;
}

void InspectorEventList::Rebuild(const LockToken& /*token*/, const Track* track) {
  // Scroll position and focus row are read before the rows are cleared, and the scroll position is
  // put back once the update has ended.
  const std::int32_t scroll = ScrollPosition();
  const std::int32_t focus = FocusRow();
  BeginUpdate();
  Rows().clear();
  if (track != nullptr)
    for (Event* e = track->FirstEvent(); e != nullptr; e = track->events.Next(e))
      if (IsListedKind(*e)) Rows().push_back({e, e->IsSelected()});
  // The focus keeps its row number, not its event: focus 7 with 5 rows left becomes row 4.
  if (!Rows().empty()) SetCurrentRow(std::min<std::int32_t>(focus, RowCount() - 1));
  EndUpdate();
  SetScrollPosition(scroll);
}

void InspectorEventList::FollowEventSelection(const LockToken& /*token*/) {
  for (std::int32_t row = 0; row < RowCount(); ++row) {
    const Event* event = EventAt(row);
    // Only rows that differ from their event are set, so a selection already in step causes no row
    // changes.
    if (event != nullptr && event->IsSelected() != IsRowSelected(row)) SetRowState(row, event->IsSelected(), false);
  }
}

// Takes any row number, so callers can pass a row worked out from a mouse position below the last
// row and get null.
Event* InspectorEventList::EventAt(std::int32_t row) const {
  if (row < 0 || row >= static_cast<std::int32_t>(Rows().size())) return nullptr;
  return static_cast<Event*>(Rows()[static_cast<std::size_t>(row)].data);
}

// Both painting and the hit test in OnLeftDown use this rectangle, so they must keep sharing it.
// Its size is odd: a row height of 20 gives radius 9 and width 19, and x + width / 2 leads back to
// the exact centre.
Rect InspectorEventList::KnobRect(std::int32_t row) const {
  const std::int32_t h = RowHeight();
  const Rect content = ContentRect();
  const std::int32_t radius = h / 2 - 1;
  const std::int32_t cx = content.x + content.width - gap - h / 2 + 1;
  const std::int32_t cy = row * h - ScrollPosition() + h / 2;
  return {cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1};
}

bool InspectorEventList::SetValue(LockToken& token, ParamEvent& event, std::int32_t value) {
  Arrangement* owner = arrangement ? arrangement(token) : nullptr;
  // An unchanged value performs no action, so it leaves no empty undo step.
  if (owner == nullptr || event.value == value) return false;
  return owner->PerformAction(token, MakeEditParameterEventAction(event, value));
}

bool InspectorEventList::OnLeftDown(WidgetEvent& event) {
  // Scroll 40 and y 10 with rows of 20 give row 2.
  const std::int32_t row = (ScrollPosition() + event.y) / RowHeight();
  Event* pressed = EventAt(row);
  const Parameter* parameter = pressed != nullptr ? RowKnobParameter(*pressed) : nullptr;
  if (parameter != nullptr) {
    const Rect knob = KnobRect(row);
    const std::int64_t dx = event.x - (knob.x + knob.width / 2), dy = event.y - (knob.y + knob.height / 2);
    // Only the circle counts, not the corners of its square; a press in a corner goes on as a
    // normal row press.
    if (dx * dx + dy * dy <= std::int64_t{knob.width / 2} * (knob.width / 2)) {
      auto* param = static_cast<ParamEvent*>(pressed);
      if ((event.flags & kEventCtrl) != 0) {
        ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
        SetValue(token, *param, parameter->GetDefault());
        InvalidateAll();
        return true;
      }
      const std::int32_t value = knob_.SetRange(*parameter, param->value);
      knob_.directDrag = (event.flags & kEventShift) != 0;
      knob_.BeginDrag({event.x, event.y}, value);
      // Nothing has been performed yet: the action stays null until a move changes the value, so a
      // plain click on the knob leaves no undo step.
      drag_ = {true, param, nullptr, 0};
      SetCapture();
      return true;
    }
  }
  // A sequence or a sound row carries its object out when dragged.
  if (pressed != nullptr && (pressed->Kind() == EventKind::Seq || pressed->Kind() == EventKind::Sound) &&
      dragHelper != nullptr) {
    DatabaseObject* source = nullptr;
    {
      // The lock covers only the reading of the source and is released before the drag helper is
      // called.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      source = static_cast<const SourceEvent*>(pressed)->Source();
    }
    if (source != nullptr) dragHelper->BeginObjectDrag(source, this, {event.x, event.y});
  }
  // The press still reaches the base list after an object drag was prepared.
  return ListControl::OnLeftDown(event);
}

bool InspectorEventList::OnMouseMove(WidgetEvent& event) {
  if (!drag_.active) return ListControl::OnMouseMove(event);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* owner = arrangement ? arrangement(token) : nullptr;
  if (owner == nullptr) return true;
  UndoHistory& history = owner->History();
  const std::int32_t value = knob_.ValueFromDrag({event.x, event.y});
  // The history owns the action, so the pointer may be used only while the history still stands at
  // the stamp taken after performing it. Any other stamp drops the pointer unread, and the next
  // change of value starts a new undo step.
  if (drag_.action != nullptr && static_cast<std::uint32_t>(history.CurrentStamp()) != drag_.stamp)
    drag_.action = nullptr;
  if (drag_.action == nullptr) {
    if (value == drag_.event->value) return true;
    std::unique_ptr<EditParameterEventAction> action = MakeEditParameterEventAction(*drag_.event, value);
    // The plain pointer is taken before the move hands ownership away, and is kept only if the
    // action was performed. After a failure the next move tries again.
    EditParameterEventAction* live = action.get();
    if (!owner->PerformAction(token, std::move(action))) return true;
    drag_.action = live;
    drag_.stamp = static_cast<std::uint32_t>(history.CurrentStamp());
  } else if (value != drag_.event->value) {
    // Later moves rewrite the action already in the history and run it again, so the whole drag
    // stays one undo step that leads back to the value before the drag.
    drag_.action->SetNewValue(static_cast<std::uint32_t>(value));
    drag_.action->DoRedo(token, *owner);
  }
  InvalidateAll();
  return true;
}

bool InspectorEventList::OnLeftUp(WidgetEvent& event) {
  if (!drag_.active) return ListControl::OnLeftUp(event);
  ReleaseCapture();
  EndKnobDrag();
  return true;
}

// Ends the drag when the capture goes away without a button release. Clearing drag_ twice does no
// harm, so it does not matter whether OnLeftUp also leads here.
void InspectorEventList::OnCaptureLost() {
  EndKnobDrag();
  ListControl::OnCaptureLost();
}

void InspectorEventList::EndKnobDrag() { drag_ = {}; }

bool InspectorEventList::OnRightDown(WidgetEvent& event) {
  if (!drag_.active) return ListControl::OnRightDown(event);
  if (drag_.action != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* owner = arrangement ? arrangement(token) : nullptr;
    // The step is undone only while it is the latest one; with another stamp Undo would take back
    // a different edit.
    if (owner != nullptr && static_cast<std::uint32_t>(owner->History().CurrentStamp()) == drag_.stamp)
      owner->History().Undo();
  }
  EndKnobDrag();
  ReleaseCapture();
  DiscardPendingClicks();
  InvalidateAll();
  return true;
}

bool InspectorEventList::OnKey(int virtualKey, int keyFlags) {
  if (ListControl::OnKey(virtualKey, keyFlags)) return true;
  // The arrow keys the base list left over count as handled here, though they do nothing.
  if (virtualKey == kLeftKey || virtualKey == kRightKey) return true;
  if (virtualKey != kPlusKey && virtualKey != kMinusKey) return false;
  // Key releases are consumed without effect, so one press steps the value once.
  if ((keyFlags & kKeyReleased) != 0) return true;
  Event* focused = EventAt(FocusRow());
  const Parameter* parameter = focused != nullptr ? RowKnobParameter(*focused) : nullptr;
  if (parameter == nullptr || (keyFlags & kModifierFlags) != 0) return true;
  auto* param = static_cast<ParamEvent*>(focused);
  ControlImage range;
  range.SetRange(*parameter, param->value);
  const std::int32_t value = param->value + (virtualKey == kPlusKey ? 1 : -1);
  // A step past either end is dropped, not clamped: with a range of 0 to 127, plus at 127 would
  // give 128 and changes nothing.
  if (value < range.minimum || value > range.maximum) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (SetValue(token, *param, value)) InvalidateAll();
  return true;
}

void InspectorEventList::OnRowStateChanged(std::int32_t row, bool selected, bool /*notify*/) {
  Event* event = EventAt(row);
  // A row set to match its event ends here, before the exclusive lock is asked for.
  // FollowEventSelection and FollowEventChange set rows in just this way while their caller holds
  // a lock token.
  if (event == nullptr || event->IsSelected() == selected) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* owner = arrangement ? arrangement(token) : nullptr;
  if (owner == nullptr) return;
  EventEditScope scope(token, *owner);
  scope.Begin();
  scope.SetSelected(event, selected);
  scope.Commit();
}
