/*
 * Keeps the rack's rows in step with a track chain and with the owner's options. BindTracks sets
 * the row count, gives each row its track and listens to that track; its signals then lead to
 * Refresh, which moves nothing. Option and appearance signals lead to Layout instead, and the
 * owner hears of it when the height or the new-effect position changed. Hover and drag state refer
 * to rows by index, so whatever removes or rebinds a row must first end what points at it.
 */
#include "regions/rack/rack_view.h"

#include <algorithm>
#include <vector>

#include "core/catalogue/text_ids.h"
#include "editor/readouts/track_value_edits.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "model/tracks/track.h"

namespace {

constexpr std::int8_t kOptionPriority = 11;

}  // namespace

RackView::RackView() { optionReceiver_.SetPriority(kOptionPriority); }

RackView::~RackView() {
  HideReadoutHint();
  HideStatusHint();
  // Closed before the rows go, so that no model signal refreshes a rack being emptied.
  modelReceiver_.Close();
  SetRowCount(0);
  optionReceiver_.Close();
}

void RackView::SetRowCount(int count) {
  count = std::clamp(count, 0, kMaxRows);
  while (rowCount_ > count) {
    // The drag must end while its row still exists.
    if (dragState_ != 0 && dragRow_ >= count) AbandonDrag();
    // The count falls before the editor is dropped, so RowTrack and RowAt already pass over this
    // row.
    DropEmbeddedEditor(*rows_[static_cast<std::size_t>(--rowCount_)]);
    rows_[static_cast<std::size_t>(rowCount_)].reset();
  }
  if (hoverRow_ >= count) SetHover(-1, 0);
  // A new row takes the rack's colour at once: SetColors does nothing
  // while the colour stays the same.
  while (rowCount_ < count) {
    auto row = std::make_unique<RackRow>();
    TakeRowColor(*row);
    rows_[static_cast<std::size_t>(rowCount_++)] = std::move(row);
  }
}

void RackView::TakeRowColor(RackRow& row) const {
  // The marker value is no real colour and must not reach the lightness calculation below.
  if (rowColor_ == kTrackRowColors) return;  // the next refresh colours each row
  row.color = rowColor_;
  row.lightColor = AdjustColorLightness(ResolveThemeColor(rowColor_), 20);
}

void RackView::BindTracks(LockToken& /*token*/, Track* stop, Track* last) {
  std::vector<Track*> chain;
  // Collected from the bottom up, so in a chain of more than 64 tracks the upper ones are left
  // out.
  for (Track* t = last; t != nullptr && t != stop && chain.size() < kMaxRows; t = t->GetParent()) chain.push_back(t);
  SetRowCount(static_cast<int>(chain.size()));
  // Former tracks must not go on refreshing this rack, and tracks that stay are connected anew
  // below.
  modelReceiver_.DisconnectFromAll();
  for (int i = 0; i < rowCount_; ++i) {
    // Reverses the order: with three tracks, row 0 takes chain[2], the uppermost, and row 2 takes
    // chain[0].
    Track* track = chain[chain.size() - 1 - static_cast<std::size_t>(i)];
    RackRow& row = Row(i);
    if (row.track.Get() != track) {
      if (dragState_ != 0 && dragRow_ == i) AbandonDrag();
      // The row's open steps were its former track's.
      for (TrackValueEdits& edits : row.edits) edits.ForgetPendingEdit();
    }
    row.track.Set(track);
    modelReceiver_.ConnectTo(track->Changed);
    modelReceiver_.ConnectTo(track->NameChanged);
  }
}

Track* RackView::RowTrack(int row) const noexcept {
  // Callers may pass -1 or an outdated index; they must check for null in any case.
  if (row < 0 || row >= rowCount_) return nullptr;
  return static_cast<Track*>(Row(row).track.Get());
}

void RackView::SetColors(ColorValue rowColor, ColorValue editorColor) {
  if (rowColor == rowColor_ && editorColor == editorColor_) return;
  rowColor_ = rowColor;
  editorColor_ = editorColor;
  for (int i = 0; i < rowCount_; ++i) {
    RackRow& row = Row(i);
    TakeRowColor(row);
    if (row.editor) {
      // Uses the row's own colour because the rack's may be the kTrackRowColors marker.
      row.editor->backgroundColor = row.color;
      row.editor->textColor = editorColor;
      row.editor->InvalidateAll();
    }
  }
  InvalidateAll();
}

// Shifts the parts from where they stand, so it belongs after a layout that has placed them
// afresh. With a rack 200 high and content of 150, the rows after the leading ones move down by
// 50.
void RackView::AlignToBottom() {
  const int room = RectRef().height - contentHeight_;
  if (room <= 0) return;
  int first = 0;
  while (first < rowCount_) {
    const RackRow& row = Row(first);
    const bool leading = row.Shows(RackRow::kSelector) &&
                         (row.kind == RackDeviceKind::kBus ||
                          row.selector.id == static_cast<std::int32_t>(text_id::track_outputselector));
    // Only an unbroken run at the top stays; a bus row further down moves with the others.
    if (!leading) break;
    ++first;
  }
  for (int i = first; i < rowCount_; ++i) {
    RackRow& row = Row(i);
    row.rect.y += room;
    if (row.header.height > 0) row.header.y += room;
    for (auto& readout : row.readouts)
      if (readout) {
        readout->rect.y += room;
        if (readout->knob) readout->Configure(readout->kind, readout->rect, false, 0);
        else readout->Layout();
      }
    for (int part = 0; part < RackRow::kPartCount; ++part) {
      ButtonControl& button = row.Button(part);
      // Parts that are not children of the rack were not placed by the layout and have no position
      // to shift.
      if (!row.Shows(part)) continue;
      Rect face = button.GetRect();
      face.y += room;
      button.SetRect(face);
    }
    if (row.editor && row.editor->Parent() == this)
      row.editor->SetPosition(row.editor->RectRef().x, row.editor->RectRef().y + room);
  }
  InvalidateAll();
}

int RackView::RowAt(Point point) const noexcept {
  for (int i = 0; i < rowCount_; ++i) {
    const Rect& r = Row(i).rect;
    // Both ends count, so where one row's bottom is the next one's top the earlier row wins; x
    // plays no part.
    if (point.y >= r.y && point.y <= r.Bottom()) return i;
  }
  return -1;
}

int RackView::ReadoutAt(int row, Point point) const noexcept {
  if (row < 0 || row >= rowCount_) return 0;
  const RackRow& r = Row(row);
  for (int k = 0; k < kRackReadoutCount; ++k) {
    const ParameterReadout* readout = r.readouts[static_cast<std::size_t>(k)].get();
    // Right and bottom edges are exclusive here, unlike in RowAt. The result is the index plus
    // one, which ReadoutOf undoes, leaving 0 for no readout.
    if (readout != nullptr && point.x >= readout->rect.x && point.x < readout->rect.Right() && point.y >= readout->rect.y &&
                               point.y < readout->rect.Bottom()) return k + 1;
  }
  return 0;
}

ParameterReadout* RackView::ReadoutOf(int row, int readout) noexcept {
  if (row < 0 || row >= rowCount_ || readout < 1 || readout > kRackReadoutCount) return nullptr;
  return Row(row).readouts[static_cast<std::size_t>(readout - 1)].get();
}

void RackView::OnModelSignal(void* self) {
  auto* rack = static_cast<RackView*>(self);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  rack->Refresh(token);
}

void RackView::OnOptionSignal(void* self) {
  auto* rack = static_cast<RackView*>(self);
  // A hidden rack (a closed Inspector page) keeps the request: an effect's
  // instance that loads meanwhile would otherwise never bring its editor
  // button.
  if (!rack->IsShown()) {
    rack->layoutWhenShown_ = true;
    return;
  }
  // Remembered before the layout overwrites them, to tell afterwards whether the owner must act.
  const int height = rack->contentHeight_;
  const int newEffectTop = rack->newEffectTop_;
  {
    // The lock ends with this block, so sizeChanged runs without it.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    rack->Layout(token, rack->layoutWidth_);
  }
  if (rack->contentHeight_ != height || rack->newEffectTop_ != newEffectTop) {
    if (rack->sizeChanged) rack->sizeChanged();
  } else if (rack->options_.mixerLayout) {
    // The layout has put the rows back at their unshifted places, and with the size unchanged the
    // owner is not called, so the rack aligns them itself.
    rack->AlignToBottom();
  }
}

void RackView::OnShown(bool shown) {
  // A new appearance (colours, sizes) lays the shown rack out again.
  Signal* appearance = GetTimelineServices().colorsChanged;
  if (shown) {
    if (appearance != nullptr) optionReceiver_.ConnectTo(*appearance);
    SetHover(-1, 0);
    // Posting runs the postponed layout through OnOptionSignal, which also tells the owner of a
    // new height.
    if (layoutWhenShown_) optionReceiver_.Post();
  } else {
    if (appearance != nullptr) optionReceiver_.DisconnectFrom(*appearance);
    // States 1 and 2 are the rack's own readout drag and row move; drop states, from 3 up, are
    // left alone here.
    if (dragState_ == 1 || dragState_ == 2) AbandonDrag();
    HideReadoutHint();
    HideStatusHint();
  }
}
