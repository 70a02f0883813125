// Moving a row of the rack: a drag from the selector of an effect track
// (one hosting an effect) takes the effect to another place in its chain,
// before the row the pointer is over, as one undo step.
#include "core/project_lock.h"
#include "editor/tracks/track_structure_commands.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_chain.h"
#include "regions/rack/rack_view.h"

bool RackView::BeginRowMove(int row) {
  Track* track = RowTrack(row);
  if (dragState_ != 0 || track == nullptr || track->GetChainChild() == nullptr) return false;
  dragState_ = 2;
  dragRow_ = row;
  moveTarget_ = row;
  SetCapture();
  Row(row).selector.SetHighlighted(true);
  InvalidateAll();
  return true;
}

// The first row below the top level is the target until the pointer is
// at or below a later row's top; a target under the moved row stands for
// the place after it, so the next row takes its place.
int RackView::RowMoveTargetAt(int y) const noexcept {
  int target = -1;
  for (int i = 0; i < rowCount_; ++i) {
    const Track* track = RowTrack(i);
    if (track == nullptr) break;
    if (track->IsParameterTrack()) continue;
    if (target < 0) {
      if (!IsTopLevel(*track)) target = i;
    } else if (Row(i).rect.y <= y) {
      target = i;
    }
  }
  if (target < 0 || target <= dragRow_) return target;
  for (int i = target + 1; i < rowCount_; ++i) {
    const Track* track = RowTrack(i);
    if (track != nullptr && !track->IsParameterTrack()) return i;
  }
  return -1;
}

bool RackView::IsMoveToAnotherPlace() const noexcept {
  return moveTarget_ >= 0 && moveTarget_ < rowCount_ && moveTarget_ != dragRow_ && moveTarget_ != dragRow_ + 1;
}

void RackView::FinishRowMove() {
  const int source = dragRow_;
  const int target = moveTarget_;
  const bool move = IsMoveToAnotherPlace();
  ReleaseCapture();
  EndRowMove();
  if (!move) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* moved = RowTrack(source);
    Track* before = RowTrack(target);
    if (moved == nullptr || before == nullptr) return;
    MoveEffectTrack(token, *moved, *before);
  }
  if (changed) changed();
}

void RackView::EndRowMove() {
  if (dragState_ != 2) return;
  if (dragRow_ >= 0 && dragRow_ < rowCount_) Row(dragRow_).selector.SetHighlighted(false);
  dragState_ = 0;
  dragRow_ = -1;
  moveTarget_ = -1;
  InvalidateAll();
}

bool RackView::RowMoveMark(Rect& band, Rect& line) const {
  if (dragState_ != 2 || dragRow_ < 0 || dragRow_ >= rowCount_) return false;
  const int width = RectRef().width;
  line = {};
  if (!IsMoveToAnotherPlace()) {
    const Rect face = Row(dragRow_).selector.GetRect();
    band = {0, face.y - 1, width, face.height + 2};
    return true;
  }
  return InsertionMark(moveTarget_, band, line);
}

bool RackView::InsertionMark(int row, Rect& band, Rect& line) const {
  if (row < 0 || row >= rowCount_) return false;
  const RackRow& target = Row(row);
  const int width = RectRef().width;
  int y = target.rect.y + 3;
  if (target.Shows(RackRow::kSelector))
    y = target.selector.GetRect().y - 1;
  else if (target.Shows(RackRow::kNewEffect))
    y = target.newEffect.GetRect().Bottom();
  line = {0, y, width, 1};
  band = {0, y - 3, width, 7};
  return true;
}
