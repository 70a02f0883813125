// The Notes pane's header widgets: the button column with the mode
// buttons and the grid panel, and the drum rows' key widgets.
#include <algorithm>

#include "editor/profiles/notes_region_type.h"
#include "gui/widgets/widget_event.h"
#include "regions/notes/notes_region.h"

// Lays out the pane's header and turns its button events into mode changes. HeaderPanelX picks one
// of two layouts, the grid panel under the mode buttons or in a second column beside them, and
// PlaceHeaderButtons positions both widgets from that answer. In drum mode BuildKeyRows keeps one
// key widget per row inside a key column, which PlaceKeyColumn moves with the vertical scroll.
// HandleEvent maps clicks on the header buttons to FlipMode, which stores each flipped mode in the
// pane and in the shared settings.
int NotesRegion::HeaderPanelX() const noexcept {
  const int button = ButtonSize();
  const int width = GridButtonPanel::WidthFor(button);
  const int below = headerButtons_->Layout(button);
  const bool tooShort = below + GridButtonPanel::HeightFor(button) > RectRef().height;
  return tooShort && 2 * width <= HeaderWidth() ? width : 0;
}

void NotesRegion::PlaceHeaderButtons() {
  const int button = ButtonSize();
  const int width = GridButtonPanel::WidthFor(button);
  const int height = GridButtonPanel::HeightFor(button);
  const int x = HeaderPanelX();
  // With a panel 40 wide and a header 100 wide, x = 40 gives room 80 and x = 0 gives 40. Room
  // falls below the panel width only when the header is narrower than one panel, and then the
  // whole column is detached.
  const int room = std::min(HeaderWidth(), x + width);
  if (room < width) {
    if (headerButtons_->Parent() != nullptr) headerButtons_->Detach();
    return;
  }
  if (headerButtons_->Parent() != this) headerButtons_->SetParent(this);
  headerButtons_->SetRect({0, 0, room, RectRef().height});
  const int below = headerButtons_->Layout(button);
  const int shown = std::min(ContentHeight(), RectRef().height);
  const int centred = height < shown ? (shown - height) / 2 : 0;
  gridPanel_->SetRect({x, x > 0 ? centred : std::max(below, centred), width, height});
}

void NotesRegion::BuildKeyRows() {
  if (!drumMode_) {
    keyRows_.clear();
    if (keyColumn_->Parent() != nullptr) keyColumn_->Detach();
    return;
  }
  if (keyColumn_->Parent() != this) keyColumn_->SetParent(this);
  const std::size_t count = static_cast<std::size_t>(rows_.count);
  // Rows are reused across rebuilds. Surplus ones go from the end, so row i keeps its widget while
  // the count changes.
  if (keyRows_.size() > count) keyRows_.resize(count);
  while (keyRows_.size() < count) {
    keyRows_.push_back(std::make_unique<KeyRow>(*this));
    keyRows_.back()->SetParent(keyColumn_.get());
  }
  const int pitch = metrics_.Pitch();
  for (std::size_t i = 0; i < count; ++i) {
    KeyRow& row = *keyRows_[i];
    row.SetIndex(static_cast<int>(i));
    row.SetRect({0, 1 + static_cast<int>(i) * pitch, keyColumnWidth_, metrics_.rowHeight});
    row.Update();
  }
}

void NotesRegion::PlaceKeyColumn() {
  // The rows are children of the column, so moving its top to minus the scroll moves them all
  // without placing each again.
  const Rect column{keyColumnX_, -verticalScroll_, keyColumnWidth_, ContentHeight()};
  if (keyColumn_->RectRef() == column) return;
  keyColumn_->SetRect(column);
  if (keyColumn_->Parent() != nullptr) keyColumn_->InvalidateAll();
}

bool NotesRegion::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  // A press on a header button is consumed without effect, as the mode flips on the click. Events
  // from other controls give -1 and go to the base class.
  const int button = click || press ? headerButtons_->ButtonOf(event.data1) : -1;
  if (button < 0) return TimelineRegion::HandleEvent(event);
  if (click) FlipMode(static_cast<NotesHeaderButton>(button));
  return true;
}

void NotesRegion::FlipMode(NotesHeaderButton button) {
  NotesRegionType& settings = Settings();
  switch (button) {
    case NotesHeaderButton::kNoteMapMenu:
      NoteMapMenu();
      // The menu flips no mode here, so it returns before the button states are shown again.
      return;
    case NotesHeaderButton::kAudition:
      settings.lastAuditionMode = auditionMode_ = !auditionMode_;
      break;
    case NotesHeaderButton::kWide:
      settings.lastWideMode = wideMode_ = !wideMode_;
      ApplyMetrics();
      InvalidateRows();
      break;
    case NotesHeaderButton::kGhost:
      settings.lastGhostMode = ghostMode_ = !ghostMode_;
      InvalidateRows();
      break;
    case NotesHeaderButton::kEnable:
      settings.lastEnableMode = enableMode_ = !enableMode_;
      rebuildCallback.Post();
      break;
  }
  headerButtons_->ShowModes(auditionMode_, wideMode_, ghostMode_, enableMode_);
}
