/*
 * Keeps the edit and play cursors in step with the sequence being played or edited, and repaints
 * just the columns they leave and enter. UpdateCursors takes a shared project lock and hands over
 * to ReadCursors, which stores the positions, then compares visibility, column and style with what
 * was last drawn. While playing, the time range is paged between the edit cursor's step and the
 * play cursor's, so the play column is worked out on the range already moved. The recording pass
 * is tracked in the same run, and GetRecordingRange reads its result later.
 */
#include <algorithm>

#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "model/sequences/sequence.h"

namespace {

// The play cursor's styles: hidden, playing, playing inside the punch range.
constexpr int kCursorHidden = 0;
constexpr int kCursorPlaying = 1;
constexpr int kCursorPunching = 2;

// The range is half open and a disabled bound doesn't limit it: with punch-in at 100 and punch-out
// at 200, 100 is inside and 200 is not.
bool InsidePunchRange(const Sequence& object, std::int64_t position) {
  return (!object.IsPunchInEnabled() || position >= object.GetPunchStart()) &&
         (!object.IsPunchOutEnabled() || position < object.GetPunchEnd());
}

}  // namespace

void EditorView::InvalidateCursorColumns(bool edit) {
  Rect area{};
  for (int i = 0; i < ShownRegionCount(); ++i) {
    Region& region = *GetRegions()[static_cast<std::size_t>(i)];
    if (!region.IsShown()) continue;
    Rect rect;
    if (!(edit ? region.GetEditCursorRect(rect) : region.GetPlayCursorRect(rect))) continue;
    // The cursor rectangles are relative to their region, so they are moved by its origin before
    // they can be joined.
    rect.x += region.RectRef().x;
    rect.y += region.RectRef().y;
    // The first rectangle is taken as it is; joining it with the empty area would stretch the
    // result to the view's origin.
    if (area.IsEmpty()) {
      area = rect;
    } else {
      const int left = std::min(area.x, rect.x), top = std::min(area.y, rect.y);
      const int right = std::max(area.Right(), rect.Right()), bottom = std::max(area.Bottom(), rect.Bottom());
      area = {left, top, right - left, bottom - top};
    }
  }
  // Clipped to the axis columns, so a cursor scrolled out of the time range doesn't repaint the
  // panes beside it.
  if (IntersectRect(area, {axis_.FirstColumn(), 0, axis_.Width(), RectRef().height})) Invalidate(area);
}

bool EditorView::UpdateCursors(bool repaint) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return ReadCursors(token, repaint);
}

bool EditorView::ReadCursors(LockToken& token, bool repaint) {
  Sequence* edited = GetEditedObject(token);
  // The outer object goes first: its positions are followed even when another object is edited
  // inside it.
  Sequence* o = GetOuterObject() != nullptr ? GetOuterObject() : edited;
  if (o == nullptr) {
    // Invalidated while the members still describe the drawn cursors, and cleared only after that.
    if (repaint && (editCursorShown_ || playCursorShown_)) {
      InvalidateCursorColumns(true);
      InvalidateCursorColumns(false);
    }
    editCursorShown_ = playCursorShown_ = false;
    playCursorStyle_ = kCursorHidden;
    recordingPassStart_ = kNoTime;
    return false;
  }
  const EditorViewServices& services = GetEditorViewServices();
  const bool playing = services.isPlaying ? services.isPlaying(*o) : false;
  const std::int64_t p = o->playPosition.load(std::memory_order_relaxed);
  // The play position falls back to the edit position when nothing plays or no service reports
  // one.
  std::int64_t l = p;
  if (playing && services.playPosition) l = services.playPosition(*o);
  const std::int64_t microseconds = o->ToMicroseconds(token, l);
  // The time is compared as well, so a position that stayed put but now maps to another time is
  // reported too.
  if (l != playPosition_ || microseconds != playMicroseconds_ || p != editPosition_) {
    editPosition_ = p;
    playPosition_ = l;
    playMicroseconds_ = microseconds;
    PlayPositionChanged.Emit();
  }

  const bool hideEdit = playing && services.linkEditAndPlayCursor && services.linkEditAndPlayCursor();
  const bool editShown = p != kNoTime && !hideEdit;
  const int editColumn = axis_.Length() == 0 ? 0 : TimeToX(p);
  if (editShown != editCursorShown_ || editColumn != editCursorColumn_) {
    // Invalidated twice, before the members change for the old column and after it for the new
    // one.
    if (repaint) InvalidateCursorColumns(true);
    editCursorShown_ = editShown;
    editCursorColumn_ = editColumn;
    if (repaint) InvalidateCursorColumns(true);
  }

  if (playing) FollowPlayCursor(token, *o);

  const Sequence* engineObject = services.engineObject ? services.engineObject() : nullptr;
  const Sequence* recordingObject = services.recordingObject ? services.recordingObject() : nullptr;
  const bool wasRecording = recordingPassStart_ != kNoTime;
  FollowRecordingPass(*o, playing && engineObject == o && recordingObject == o, l);
  if (wasRecording != (recordingPassStart_ != kNoTime)) PlayPositionChanged.Emit();
  // The punching style needs the engine to be on this very object; otherwise a playing cursor
  // keeps the plain style.
  const int style = !playing ? kCursorHidden
                    : (engineObject == o && InsidePunchRange(*o, l)) ? kCursorPunching
                                                                     : kCursorPlaying;
  const int playColumn = TimeToX(l);
  if (playing != playCursorShown_ || playColumn != playCursorColumn_ || style != playCursorStyle_) {
    if (repaint) InvalidateCursorColumns(false);
    playCursorShown_ = playing;
    playCursorColumn_ = playColumn;
    playCursorStyle_ = style;
    if (repaint) InvalidateCursorColumns(false);
  }
  return playing;
}

// Pages the range along with the play cursor: to it when it left the
// range, one page on when it entered the last eighth with more to play.
void EditorView::FollowPlayCursor(LockToken&, const Sequence& o) {
  const EditorProfile* profile = Profile();
  if (profile == nullptr || !profile->followPlayCursor || !profile->HasTimeRuler()) return;
  const std::int64_t l = playPosition_;
  const std::int64_t start = axis_.Start(), end = axis_.End(), length = axis_.Length();
  // An eighth of the range stays in view on each page. With a range of 0 to 800, a jump to 1000
  // gives 900 to 1700, and running past 700 gives 700 to 1500.
  const std::int64_t page = length / 8;
  if (l < start || l >= end) {
    const std::int64_t newStart = std::max<std::int64_t>(0, l - page);
    SetTimeRange(newStart, newStart + length);
    return;
  }
  if (end - page >= l) return;
  // The last position still worth paging to: the loop end while the cursor hasn't passed it,
  // otherwise the end of the sequence.
  std::int64_t u = o.IsLoopEnabled() && o.GetLoopEnd() >= l ? o.GetLoopEnd() : o.GetEndPosition();
  const EditorViewServices& services = GetEditorViewServices();
  if (services.engineObject && services.engineObject() == &o)
    u = o.IsPunchOutEnabled() ? std::max(u, o.GetPunchEnd()) : kNoTime;
  if (end < u) SetTimeRange(end - page, end - page + length);
}

// A pass begins where recording is first seen and again whenever the play
// position goes back (a loop's next pass, a locate while recording).
void EditorView::FollowRecordingPass(const Sequence& o, bool recording, std::int64_t position) {
  if (!recording) {
    recordingPassStart_ = kNoTime;
    return;
  }
  // Compared with the position of the previous call, so recordingPosition_ may be updated only
  // after this line.
  if (recordingPassStart_ == kNoTime || position < recordingPosition_) recordingPassStart_ = position;
  recordingPosition_ = position;
  // With a pass from 100 and punch from 300 to 500, position 200 gives 300 to 200, which
  // GetRecordingRange reports as no range, and position 600 gives 300 to 500.
  recordingStart_ = o.IsPunchInEnabled() ? std::max(recordingPassStart_, o.GetPunchStart()) : recordingPassStart_;
  recordingEnd_ = o.IsPunchOutEnabled() ? std::min(position, o.GetPunchEnd()) : position;
}

// Without a pass, start and end are left untouched; with one they are written even when the result
// is false.
bool EditorView::GetRecordingRange(std::int64_t& start, std::int64_t& end) const noexcept {
  if (recordingPassStart_ == kNoTime) return false;
  start = recordingStart_;
  end = recordingEnd_;
  return end > start;
}
