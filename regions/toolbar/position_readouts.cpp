/*
 * Shows the pointer's time and the segment, loop or punch range in the toolbar. Both readouts work
 * alike: Measure stores cell widths, a signal asks for a repaint, and Paint calls Layout, which
 * reads the current values under a shared project hold and passes them to the layout functions. No
 * position is cached between paints. One range class serves three element ids, and the id decides
 * which signal it follows and which values it reads.
 */
#include "regions/toolbar/position_readouts.h"

#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr std::int64_t kLastPosition = 0x7FFFFFFFFFFFFFFE;

// The widths come from sample texts of nines, so the columns stay put while the values change.
ReadoutWidths MeasureWidths(bool withDenominator) {
  ReadoutWidths widths;
  widths.bar = ToolbarTextWidth(L"99999");
  widths.unit = ToolbarTextWidth(withDenominator ? L"999" : L"99");
  widths.denominator = withDenominator ? ToolbarTextWidth(L"/999") : 0;
  widths.percent = ToolbarTextWidth(L"99%");
  return widths;
}

PixelSize SizeOf(const Widget& widget) { return {widget.RectRef().width, widget.RectRef().height}; }

// A position of the top object as a readout shows it.
ReadoutValue ValueOf(LockToken& token, Sequence& top, std::int64_t position, int unitsPerWhole, bool faded) {
  ReadoutValue value;
  value.faded = faded;
  value.tickBased = top.IsTickBased();
  if (value.tickBased) {
    const auto* arrangement = dynamic_cast<const Arrangement*>(&top);
    // A count of 0 asks for the units of the signature in force at this position, so the two ends
    // of a range may count in different units.
    const int units = unitsPerWhole != 0 ? unitsPerWhole : SignatureUnitsPerWhole(arrangement, position);
    value.parts = DecomposePosition(arrangement, position, units);
    // 1500000 microseconds become 150 hundredths. Tick-based values leave samples unset, and the
    // others leave parts unset.
    value.hundredths = top.ToMicroseconds(token, position) / 10000;
  } else {
    const std::int32_t rate = top.GetSampleRate();
    value.hundredths = rate != 0 ? position * 100 / rate : 0;
    value.samples = position;
  }
  return value;
}

}  // namespace

MouseCursorReadout::MouseCursorReadout() { id = kElementId; }

MouseCursorReadout::~MouseCursorReadout() { repaint_.Close(); }

std::int32_t MouseCursorReadout::Measure() {
  widths_ = MeasureWidths(true);
  // The 22 pixels are a margin of 4 at each end and two gaps of 7 between the cells; the
  // denominator follows the unit without a gap.
  return widths_.bar + widths_.unit + widths_.denominator + widths_.percent + 22;
}

void MouseCursorReadout::OnShown(bool shown) {
  // Disconnecting in both cases means a repeated showing never leaves two connections.
  repaint_.DisconnectFromAll();
  if (shown)
    if (EditorView* editor = ElementEditor(*this)) repaint_.ConnectTo(editor->HoverTimeChanged);
  Widget::OnShown(shown);
}

ReadoutLayout MouseCursorReadout::Layout() const {
  EditorView* editor = ElementEditor(*const_cast<MouseCursorReadout*>(this));
  const int gridUnits = editor != nullptr ? GridUnitsPerWhole(editor->Grid()) : 1;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* top = editor != nullptr ? TopObject(*editor, token) : nullptr;
  const std::int64_t time = editor != nullptr ? editor->HoverTime() : EditorView::kNoTime;
  // Negative times and those above the limit count as no pointer position, and the layout then has
  // only its background.
  if (top == nullptr || time < 0 || time > kLastPosition)
    return MouseReadoutLayout(SizeOf(*this), ToolbarTextHeight(), widths_, nullptr, gridUnits);
  // A grid that names no note value counts whole notes.
  const ReadoutValue pointer = ValueOf(token, *top, time, gridUnits > 0 ? gridUnits : 1, false);
  return MouseReadoutLayout(SizeOf(*this), ToolbarTextHeight(), widths_, &pointer, gridUnits);
}

void MouseCursorReadout::Paint(Painter& painter, const Rect& clip) {
  PaintReadoutLayout(painter, clip, {0, 0, RectRef().width, RectRef().height}, Layout());
}

RangeReadout::RangeReadout(std::int32_t elementId) { id = elementId; }

RangeReadout::~RangeReadout() { changed_.Close(); }

std::int32_t RangeReadout::Measure(std::int32_t h) {
  widths_ = MeasureWidths(false);
  const std::int32_t w = widths_.bar + widths_.unit + widths_.percent + 22;
  // Side by side, two cells of w and one separator pixel between them: w = 120 gives 241.
  return IsTwoLineReadout(h, ToolbarTextHeight()) ? w : 2 * w + 1;
}

// Rebuilds all connections from the present state. The segment follows the edited object's
// selection, whereas loop and punch follow the top object, so only the segment's source changes
// when a nested object is entered.
void RangeReadout::Connect() {
  changed_.DisconnectFromAll();
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return;
  ConnectToEditedObject(changed_, *editor);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (id == kSegmentId) {
    if (Sequence* object = editor->GetEditedObject(token)) changed_.ConnectTo(object->SelectionRangeChanged);
  } else if (Sequence* top = TopObject(*editor, token)) {
    changed_.ConnectTo(id == kLoopId ? top->LoopChanged : top->PunchChanged);
  }
}

void RangeReadout::OnShown(bool shown) {
  if (shown)
    Connect();
  else
    changed_.DisconnectFromAll();
  Widget::OnShown(shown);
}

void RangeReadout::OnChanged() {
  // The change may have replaced the edited or top object, so the connections are renewed before
  // the repaint; otherwise later changes of the new object would go unnoticed.
  Connect();
  if (IsShown()) InvalidateAll();
}

ReadoutLayout RangeReadout::Layout() const {
  const PixelSize size = SizeOf(*this);
  const int f = ToolbarTextHeight();
  EditorView* editor = ElementEditor(*const_cast<RangeReadout*>(this));
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* top = editor != nullptr ? TopObject(*editor, token) : nullptr;
  // The missing object is flagged to the layout, which then leaves out separators and cells.
  if (top == nullptr) return RangeReadoutLayout(size, f, widths_, false, false, nullptr, nullptr);
  std::int64_t a = 0, b = 0;
  bool inUse = false, startFaded = false, endFaded = false;
  if (id == kSegmentId) {
    Sequence* object = editor->GetEditedObject(token);
    if (object == nullptr) return RangeReadoutLayout(size, f, widths_, false, false, nullptr, nullptr);
    inUse = object->GetSelectionEnd() > 0;
    // A nested editor's selection is in the inner object's time, so it is converted to the view's
    // time before ValueOf reads it against the top object.
    a = editor->IsNested() ? editor->ToViewTime(token, object->GetSelectionStart()) : object->GetSelectionStart();
    b = editor->IsNested() ? editor->ToViewTime(token, object->GetSelectionEnd()) : object->GetSelectionEnd();
    startFaded = endFaded = object->GetSelectionEnd() <= 0;
    // An empty selection, such as 500 to 500, keeps its start clear and fades only its end; a
    // selection end of 0 or less fades both.
    endFaded = endFaded || a == b;
  } else if (id == kLoopId) {
    inUse = top->IsLoopEnabled();
    a = top->GetLoopStart();
    b = top->GetLoopEnd();
    startFaded = !inUse;
    endFaded = !inUse || a == b;
  } else {
    // Either punch switch marks the range as in use, but each end fades by its own switch.
    inUse = top->IsPunchInEnabled() || top->IsPunchOutEnabled();
    a = top->GetPunchStart();
    b = top->GetPunchEnd();
    startFaded = !top->IsPunchInEnabled();
    endFaded = !top->IsPunchOutEnabled();
  }
  const ReadoutValue start = ValueOf(token, *top, a, 0, startFaded);
  const ReadoutValue end = ValueOf(token, *top, b, 0, endFaded);
  // A negative position is passed as null, which leaves that end's cells out. The values are
  // locals, so the layout has to copy what it needs before returning.
  return RangeReadoutLayout(size, f, widths_, inUse, true, a >= 0 ? &start : nullptr, b >= 0 ? &end : nullptr);
}

void RangeReadout::Paint(Painter& painter, const Rect& clip) {
  PaintReadoutLayout(painter, clip, {0, 0, RectRef().width, RectRef().height}, Layout());
}
