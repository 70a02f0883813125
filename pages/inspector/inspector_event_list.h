#pragma once
// The event list of the inspector's track panel: one row per parameter,
// SysEx, sequence and sound event of the track, selected as the event is.
// A parameter event whose parameter turns on a knob shows its value and
// the knob at the row's end; a drag on the knob is one undo step of the
// arrangement (a right press takes it back, Ctrl+press puts the default
// back), and the main keyboard's plus and minus step the focus row's value
// within the parameter's range. Selecting rows selects the events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/project_lock.h"
#include "gui/knobs/control_image.h"
#include "gui/scrolling/list_control.h"

class Arrangement;
class Parameter;
class EditParameterEventAction;
class Track;
struct Event;
struct ParamEvent;

// The parameter of a parameter event whose value turns on a knob (a
// stepped one); none for other rows.
const Parameter* RowKnobParameter(const Event& event);
// The text a row shows before its icons: the parameter's name, "SysEx:"
// and the maker (or "Unknown"), the sequence's name, the sound event's own
// label or its sound's name.
std::wstring EventRowText(const Event& event);
// The marks a row shows after its text: a stereo mark for a sound of more
// than one channel, a length mark for an event that has a length.
struct EventRowMarks {
  bool stereo = false;
  bool length = false;
};
EventRowMarks EventRowMarksOf(const Event& event);
// The value a parameter row shows: the value less the parameter's origin,
// signed.
std::wstring ParameterValueText(std::int32_t value, std::int32_t origin);
// The longest beginning of the text that fits with "..." after it; the
// text as it is when it fits, or when there are 29 pixels or fewer.
std::wstring CutWithDots(const std::wstring& text, std::int32_t width,
                         const std::function<std::int32_t(const std::wstring&)>& measure);

class DragHelper;

class InspectorEventList : public ListControl {
 public:
  static constexpr int kPlusKey = 187;
  static constexpr int kMinusKey = 189;

  InspectorEventList();
  ~InspectorEventList() override;

  // The rows anew for the track's events; the focus row and the scroll
  // position stay. Without a track the list is empty.
  void Rebuild(const LockToken& token, const Track* track);
  Event* EventAt(std::int32_t row) const;
  // Each row's selected state from its event's, as the arrangement's
  // editor changed them (the events are not written back).
  void FollowEventSelection(const LockToken& token);
  // Where the knob of a row sits (rows of a knob parameter only).
  Rect KnobRect(std::int32_t row) const;

  // The arrangement whose events the list shows (the inspector's editor).
  std::function<Arrangement*(LockToken&)> arrangement;
  // What carries a pressed sequence or sound row's object out (none: the
  // rows are not dragged).
  DragHelper* dragHelper = nullptr;
  // Text widths in the list's font (none: an estimate).
  std::function<std::int32_t(const std::wstring&)> textWidth;
  std::int32_t gap = 5;

  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  void OnRowStateChanged(std::int32_t row, bool selected, bool notify) override;
  void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) override;

  bool IsKnobDragging() const { return drag_.active; }

 private:
  struct KnobDrag {
    bool active = false;
    ParamEvent* event = nullptr;
    EditParameterEventAction* action = nullptr;  // owned by the history
    std::uint32_t stamp = 0;
  };
  std::int32_t MeasureText(const std::wstring& text) const;
  // Sets the event's value as one step of the arrangement.
  bool SetValue(LockToken& token, ParamEvent& event, std::int32_t value);
  void EndKnobDrag();

  ControlImage knob_;
  KnobDrag drag_;
};
