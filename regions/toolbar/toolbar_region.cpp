/*
 * Turns the descriptor's id list into a row of widgets. Rebuild brings the slots in line with the
 * list, plans gaps and faces and then calls OnResized, which measures the widgets, places the row
 * and hands out the rectangles; a mere change of size needs only that second half. CreateElement,
 * MeasureElement and JoinGroupOf must agree on the widget type behind an id, because the later
 * casts go by id or join group without a check. Ctrl+wheel writes the height to the descriptor and
 * leaves the new layout to the timeline view.
 */
#include "regions/toolbar/toolbar_region.h"

#include <algorithm>
#include <array>

#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_view.h"
#include "gui/controls/button_control.h"
#include "regions/toolbar/editor_profile_bar.h"
#include "regions/toolbar/engine_indicators.h"
#include "regions/toolbar/history_buttons.h"
#include "regions/toolbar/local_menu_bar.h"
#include "regions/toolbar/play_readouts.h"
#include "regions/toolbar/position_readouts.h"
#include "regions/toolbar/region_properties_run.h"
#include "regions/toolbar/snap_element.h"
#include "regions/toolbar/tool_elements.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_separator.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/toolbar/track_state_button.h"
#include "regions/toolbar/track_tag_bar.h"
#include "regions/toolbar/transport_buttons.h"

namespace {

struct ToolRow {
  std::int32_t id;
  int tool;
  int command;
  int icon;  // in the skin's tool icon pairs
};

constexpr std::int32_t kFirstToolElement = 65736;
// The rows must stay in id order without gaps, since ToolRowOf uses the distance from the first id
// as the index: 65742 gives index 6, hence tool 9 and command 33374. The tool numbers themselves
// need not ascend.
constexpr std::array<ToolRow, 9> kTools = {{
    {65736, 1, 33366, 2},
    {65737, 2, 33367, 3},
    {65738, 3, 33368, 4},
    {65739, 4, 33369, 5},
    {65740, 5, 33370, 6},
    {65741, 6, 33371, 7},
    {65742, 9, 33374, 10},
    {65743, 7, 33372, 8},
    {65744, 8, 33373, 9},
}};

// Both ends are included; the offset from the first id, 0 to 3, is what the toggle button is made
// and measured with.
constexpr std::int32_t kRegionToggleFirst = 65729;
constexpr std::int32_t kRegionToggleLast = 65732;

const ToolRow* ToolRowOf(std::int32_t id) {
  const std::int32_t index = id - kFirstToolElement;
  return index >= 0 && index < static_cast<std::int32_t>(kTools.size()) ? &kTools[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

}  // namespace

ToolbarRegion::ToolbarRegion(ToolbarRegionType& descriptor) : Region(descriptor) { id = kElementId; }

ToolbarRegion::~ToolbarRegion() {
  // Closed first, while the slots and the queued region still exist.
  regionPropertiesCallback_.Close();
  slots_.clear();
}

void ToolbarRegion::QueueRegionProperties(RegionType& region) {
  // There is one place in the queue: a second request before the callback runs replaces the first.
  queuedRegion_.Set(&region);
  regionPropertiesCallback_.Post();
}

void ToolbarRegion::RunQueuedRegionProperties(void* self) {
  auto& toolbar = *static_cast<ToolbarRegion*>(self);
  auto* region = static_cast<RegionType*>(toolbar.queuedRegion_.Get());
  // Emptied before the dialog runs, so that a request queued while it is open is not wiped out
  // afterwards.
  toolbar.queuedRegion_.Reset();
  if (region == nullptr) return;
  if (RunRegionProperties(*region, toolbar))
    if (EditorView* editor = ElementEditor(toolbar)) editor->ApplyProfile();
}

const ToolbarRegionType* ToolbarRegion::Toolbar() const noexcept {
  // The cast holds because the constructor accepts only a ToolbarRegionType; a null descriptor
  // stays null.
  return static_cast<const ToolbarRegionType*>(Descriptor());
}

// tool and command are left untouched when the id has no row in kTools.
bool ToolbarRegion::ToolForElement(std::int32_t id, int& tool, int& command) noexcept {
  const ToolRow* row = ToolRowOf(id);
  if (row == nullptr) return false;
  tool = row->tool;
  command = row->command;
  return true;
}

// A null result makes Rebuild leave the id out of the row. A new element needs a branch here and,
// unless it is as wide as it is high, one in MeasureElement too.
std::unique_ptr<Widget> ToolbarRegion::CreateElement(std::int32_t id) {
  if (id == toolbar_element::kSeparator) return std::make_unique<ToolbarSeparator>();
  if (id >= kRegionToggleFirst && id <= kRegionToggleLast)
    return std::make_unique<RegionToggleButton>(id - kRegionToggleFirst);
  if (id == UndoButton::kElementId) return std::make_unique<UndoButton>();
  if (id == RedoButton::kElementId) return std::make_unique<RedoButton>();
  if (const ToolRow* row = ToolRowOf(id)) return std::make_unique<ToolElementButton>(id, row->tool, row->icon);
  if (id == ParticleZoomButton::kElementId) return std::make_unique<ParticleZoomButton>();
  if (id == SnapElement::kElementId) return std::make_unique<SnapElement>();
  if (id == LocalMenuBarElement::kElementId) return std::make_unique<LocalMenuBarElement>();
  if (id == EditorProfileBar::kElementId) return std::make_unique<EditorProfileBar>();
  if (id == MouseCursorReadout::kElementId) return std::make_unique<MouseCursorReadout>();
  if (id == RangeReadout::kSegmentId || id == RangeReadout::kLoopId || id == RangeReadout::kPunchId)
    return std::make_unique<RangeReadout>(id);
  if (id == PlayCursorReadout::kElementId) return std::make_unique<PlayCursorReadout>();
  if (id == TempoReadout::kElementId) return std::make_unique<TempoReadout>();
  if (id == PerformanceIndicator::kElementId) return std::make_unique<PerformanceIndicator>();
  if (id == MidiIndicator::kElementId) return std::make_unique<MidiIndicator>();
  if (id == NewTrackButton::kElementId) return std::make_unique<NewTrackButton>();
  if (id == TrackTagBar::kElementId) return std::make_unique<TrackTagBar>();
  if (id >= TrackStateButton::kFirstElementId && id < TrackStateButton::kFirstElementId + 3)
    return std::make_unique<TrackStateButton>(static_cast<TrackStateKind>(id - TrackStateButton::kFirstElementId));
  TransportAction action{};
  if (TransportActionOf(id, action)) {
    if (action == TransportAction::kPower) return std::make_unique<PowerButton>();
    return std::make_unique<TransportButton>(action);
  }
  return nullptr;
}

// The casts rely on the element having been made by CreateElement for this same id. Several
// Measure methods are not const, so measuring needs the const_cast. Ids without a branch get the
// width h, a square slot.
std::int32_t ToolbarRegion::MeasureElement(const Widget& element, std::int32_t id, std::int32_t h) {
  if (id == toolbar_element::kSeparator) return ToolbarSpacingUnit();
  if (id >= kRegionToggleFirst && id <= kRegionToggleLast) return RegionToggleButton::Measure(id - kRegionToggleFirst);
  if (id == SnapElement::kElementId) return const_cast<SnapElement&>(static_cast<const SnapElement&>(element)).Measure(h);
  if (id == LocalMenuBarElement::kElementId)
    return const_cast<LocalMenuBarElement&>(static_cast<const LocalMenuBarElement&>(element)).Measure(h);
  if (id == EditorProfileBar::kElementId)
    return const_cast<EditorProfileBar&>(static_cast<const EditorProfileBar&>(element)).Measure(h);
  if (id == MouseCursorReadout::kElementId)
    return const_cast<MouseCursorReadout&>(static_cast<const MouseCursorReadout&>(element)).Measure();
  if (id == RangeReadout::kSegmentId || id == RangeReadout::kLoopId || id == RangeReadout::kPunchId)
    return const_cast<RangeReadout&>(static_cast<const RangeReadout&>(element)).Measure(h);
  if (id == PlayCursorReadout::kElementId)
    return const_cast<PlayCursorReadout&>(static_cast<const PlayCursorReadout&>(element)).Measure(h);
  if (id == TempoReadout::kElementId) return TempoReadout::Measure(h);
  if (id == PerformanceIndicator::kElementId) return PerformanceIndicator::Measure(h);
  if (id == MidiIndicator::kElementId) return MidiIndicator::Measure();
  if (id == TrackTagBar::kElementId)
    return const_cast<TrackTagBar&>(static_cast<const TrackTagBar&>(element)).Measure(h);
  return h;
}

int ToolbarRegion::ClampHeight(const TimelineView& /*view*/, int height) const {
  const RegionType* descriptor = Descriptor();
  int allowed = height;
  if (descriptor != nullptr)
    allowed = height > descriptor->maxHeight ? descriptor->maxHeight : std::max(height, descriptor->minHeight);
  return std::max(allowed, MinToolbarHeight());
}

void ToolbarRegion::Rebuild() {
  const ToolbarRegionType* toolbar = Toolbar();
  // Counts the slots that already match the list; everything before it is final.
  std::size_t cursor = 0;
  if (toolbar != nullptr) {
    for (const std::int32_t elementId : toolbar->elementIds) {
      const bool kept = cursor < slots_.size() && slots_[cursor].id == elementId;
      if (kept) {
        ++cursor;
        continue;
      }
      std::unique_ptr<Widget> element;
      if (!IsToolbarLayoutItem(elementId)) {
        element = CreateElement(elementId);
        // The slots are not cut here, so an id without an element does not end the unchanged
        // prefix: the next id is compared with the same slot.
        if (element == nullptr) continue;
      }
      // The first difference drops all later slots, so nothing after it can match again. Going
      // from A B C D to A B X D keeps A and B and makes both X and D anew.
      slots_.resize(cursor);
      ToolbarSlot& slot = slots_.emplace_back();
      slot.id = elementId;
      slot.joinGroup = JoinGroupOf(elementId);
      slot.element = std::move(element);
      if (slot.element != nullptr) slot.element->SetParent(this);
      ++cursor;
    }
  }
  // Drops the tail when the list only became shorter, and every slot when there is no descriptor.
  slots_.resize(cursor);
  // Planned over the whole row, because a kept slot may have a new neighbour.
  PlanToolbarSpacing(slots_, ToolbarSpacingUnit());
  PlanToolbarFaces(slots_);
  for (ToolbarSlot& slot : slots_)
    if (slot.joinGroup == 1 && slot.element != nullptr)
      static_cast<ButtonControl&>(*slot.element).SetFaceKind(slot.faceKind);
  // New widgets have no rectangle yet, so the layout must run even though the pane's size is the
  // same.
  OnResized();
}

void ToolbarRegion::OnResized() {
  const std::int32_t s = ToolbarSpacingUnit();
  // A pane lower than its two gaps gives 0 instead of a negative height. With s = 5, a pane of 31
  // leaves 21.
  const std::int32_t h = std::max(0, RectRef().height - 2 * s);
  const std::int32_t r = ToolbarRoundness();
  for (ToolbarSlot& slot : slots_) {
    // Layout items are skipped below, so the width they were given in the last pass would
    // otherwise count as measured.
    slot.rect = {};
    if (slot.element == nullptr) continue;
    slot.rect.width = MeasureElement(*slot.element, slot.id, h);
    if (slot.joinGroup != 1) continue;
    auto& button = static_cast<ButtonControl&>(*slot.element);
    const std::int32_t padding = ToolbarButtonPadding(h, r);
    // Only the rounded end of a group gets padding, and the slot grows by the same amount, so the
    // space left for the content stays as measured.
    if (slot.faceKind == kFaceFlatRight) {
      button.SetHorizontalPadding(padding, 0);
      slot.rect.width += padding;
    } else if (slot.faceKind == kFaceFlatLeft) {
      button.SetHorizontalPadding(0, padding);
      slot.rect.width += padding;
    } else {
      // Set explicitly, since a kept button may still have the padding of an earlier face kind.
      button.SetHorizontalPadding(0, 0);
    }
  }
  PlaceToolbarRow(slots_, RectRef().width, s, h);
  for (ToolbarSlot& slot : slots_) {
    if (slot.element == nullptr) continue;
    const Rect& face = slot.rect;
    if (slot.joinGroup != 1) {
      slot.element->SetRect(face);
      continue;
    }
    const bool flatLeft = slot.faceKind == kFaceFlatLeft || slot.faceKind == kFaceFlat;
    const bool flatRight = slot.faceKind == kFaceFlatRight || slot.faceKind == kFaceFlat;
    const std::int32_t left = flatLeft ? 1 : s;
    const std::int32_t right = flatRight ? 1 : s;
    // The second rectangle reaches beyond the face by s above, below and at a free side, but by 1
    // at a joined side. With s = 5, a flat-right face at x 100, y 5, 26 wide and 21 high gets x
    // 95, y 0, width 32 and height 31.
    static_cast<ButtonControl&>(*slot.element)
        .SetFaceRect(face, {face.x - left, face.y - s, face.width + left + right, face.height + 2 * s});
  }
}

bool ToolbarRegion::OnWheel(WidgetEvent& event) {
  if ((event.flags & kEventCtrl) == 0) return true;
  RegionType* descriptor = Descriptor();
  if (descriptor == nullptr) return true;
  const int current = RectRef().height;
  const int wanted = std::clamp(current + static_cast<int>(event.data2), MinToolbarHeight(), kHighestWheelHeight);
  if (wanted == current) return true;
  // Each limit is written and signalled on its own, and only if it differs. lastHeight is raised
  // to the new minimum here and lowered to the new maximum below, so it ends at the wanted height
  // when both change.
  if (descriptor->minHeight != wanted) {
    descriptor->minHeight = wanted;
    descriptor->lastHeight = std::max(descriptor->lastHeight, wanted);
    descriptor->Changed.Emit();
  }
  if (descriptor->maxHeight != wanted) {
    descriptor->maxHeight = wanted;
    descriptor->lastHeight = std::min(descriptor->lastHeight, wanted);
    descriptor->Changed.Emit();
  }
  // Posted rather than laid out here; the descriptor already holds the new limits by then.
  if (TimelineView* host = Host()) host->LayoutChanged.Post();
  return true;
}

void ToolbarRegion::Paint(Painter& painter, const Rect& clip) {
  PaintTexture(painter, {0, 0, RectRef().width, RectRef().height}, clip);
}
