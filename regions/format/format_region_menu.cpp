// The Format pane's context menu: over a selected marker its range
// commands, deletion and properties; over a selected tempo event deletion
// and properties; elsewhere new markers or tempo events at the pointer or
// at the cursor, and in the tempo lane the two alignments of the grid to
// the cursor. The menu is built under the shared lock and run without it;
// each command takes the lock again and checks that what it acts on is
// still there.
#include <cstring>
#include <string>
#include <string_view>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "regions/format/format_new_events.h"
#include "regions/format/format_region.h"
#include "regions/format/tempo_alignment.h"

namespace {

// Ties a menu command to the catalogue id of its text.
struct CommandText {
  int command;
  std::uint32_t text;
};
// A command added to the menu needs a row here, or TextOf gives it an empty text.
constexpr CommandText kCommandTexts[] = {
    {format_menu::kSelectAllMarkers, text_id::cmd_marker_selectall},
    {format_menu::kSetSegment, text_id::cmd_marker_setsegment},
    {format_menu::kSetPunch, text_id::cmd_marker_setpunch},
    {format_menu::kSetLoop, text_id::cmd_marker_setloop},
    {format_menu::kExtendPunch, text_id::cmd_marker_addpunch},
    {format_menu::kExtendLoop, text_id::cmd_marker_addloop},
    {format_menu::kMarkerProperties, text_id::cmd_marker_properties},
    {format_menu::kNewMarker, text_id::cmd_marker_new},
    {format_menu::kNewMarkerAtCursor, text_id::cmd_marker_newatcursor},
    {format_menu::kSelectAllTempo, text_id::cmd_tempo_selectall},
    {format_menu::kTempoProperties, text_id::cmd_tempo_properties},
    {format_menu::kNewTempo, text_id::cmd_tempo_new},
    {format_menu::kNewTempoAtCursor, text_id::cmd_tempo_newatcursor},
    {format_menu::kAlignTempo, text_id::cmd_tempo_adjustcursor},
    {format_menu::kAlignTempoAndStretch, text_id::cmd_tempo_adjuststretch},
    {format_menu::kDeleteEvent, text_id::cmd_edit_deleteevent},
    {format_menu::kDeleteEvents, text_id::cmd_edit_deleteevents},
};

constexpr wchar_t kAlignUndoName[] = L"Adjust tempo to align grid at cursor";
constexpr wchar_t kAlignAndStretchUndoName[] = L"Adjust tempo and stretch to align grid at cursor";
constexpr std::size_t kPositionCapacity = 33;  // 32 characters and the end

// A linear search through the table; a command without a row gets an empty string.
std::wstring TextOf(int command) {
  for (const CommandText& entry : kCommandTexts)
    if (entry.command == command) return GetText(entry.text);
  return {};
}

void AddItem(MenuBuilder& menu, int command, bool enabled = true) {
  menu.AddItemText(command, TextOf(command));
  if (!enabled) menu.EnableItem(command, false);
}

// The item's text with its "{}" filled with the position.
void AddPositionItem(MenuBuilder& menu, const Sequence& object, int command, std::int64_t position, bool enabled) {
  wchar_t text[kPositionCapacity] = {};
  // A negative result means the position could not be written, so the item shows an empty one
  // instead of a partial text.
  if (object.FormatPosition(text, kPositionCapacity, position) < 0) text[0] = L'\0';
  std::wstring item = TextOf(command);
  // Only the first placeholder is filled, and a catalogue text without one is shown unchanged.
  if (const std::size_t at = item.find(L"{}"); at != std::wstring::npos) item.replace(at, 2, text);
  menu.AddItemText(command, item);
  if (!enabled) menu.EnableItem(command, false);
}

// Compares addresses alone and never reads through the given pointer, so it can be asked about an
// event that was removed while the menu was open.
bool IsEventOf(const Sequence& object, const Event* event) {
  for (const Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
    if (e == event) return true;
  return false;
}

// The span a marker's range commands act on, in the time of the object
// the editor shows (the outer one when it edits a nested object), whose
// ranges they set: from the marker to the next marker, else to the shown
// object's end; with ownRange a range marker's own range instead.
struct MarkerSpan {
  Sequence* shown = nullptr;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// With markers at 100 and 400 in an object ending at 1000, the first spans 100 to 400 and the
// second 400 to 1000. With ownRange, a range marker at 100 of length 50 spans 100 to 150. The
// caller holds the lock, and the marker must belong to the object because the walk starts from it.
MarkerSpan SpanOfMarker(LockToken& token, const EditorView* view, Sequence& object, const Event& marker,
                        bool ownRange) {
  Sequence* outer = view != nullptr && view->IsNested() ? view->GetOuterObject() : nullptr;
  const auto shown = [&](std::int64_t position) {
    return outer != nullptr ? view->ToViewTime(token, position) : position;
  };
  MarkerSpan span{outer != nullptr ? outer : &object, shown(marker.position), 0};
  if (ownRange && (marker.flags & event_flags::kPointShapeMask) != 0) {
    span.end = shown(marker.position + marker.length);
    return span;
  }
  // Events of other kinds are passed over. A second marker at the same position gives an empty
  // span, which the menu takes as a reason to disable the range commands.
  for (const Event* e = object.NextEvent(&marker); e != nullptr; e = object.NextEvent(e))
    if (e->Kind() == EventKind::Marker) {
      span.end = shown(e->position);
      return span;
    }
  // This end is already in the shown object's own time, so unlike the positions above it is not
  // converted.
  span.end = span.shown->GetEndPosition();
  return span;
}

}  // namespace

// Supplies only the way the menu is displayed; RunContextMenu does the locking and runs the chosen
// command.
void FormatRegion::ShowContextMenu(Point point) {
  RunContextMenu(point, [&](const MenuBuild& build) { return ShowMenuAt(*this, point, build); });
}

// Records everything the menu and its commands need about the press, so that the later steps need
// not look at the pointer or the labels again. False means that no menu opens.
bool FormatRegion::ReadMenuPlace(LockToken& token, Point point, MenuPlace& place) {
  EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  if (object == nullptr) return false;
  const Arrangement* arrangement = view->GetEditedArrangement(token);
  // The tempo lane needs an arrangement that counts in ticks; the marker lane is content with
  // either an arrangement or a sound.
  if (ShowsTempo() ? arrangement == nullptr || !arrangement->IsTickBased()
                   : arrangement == nullptr && view->GetEditedSound(token) == nullptr)
    return false;
  place.object.Set(object);
  const FormatLabel* label = LabelAt(point);
  // A label whose event is not selected is not recorded, so the menu then offers new events as it
  // does beside the labels.
  if (label != nullptr && label->event->IsSelected()) place.label = const_cast<Event*>(label->event);
  place.inTimeArea = IsInTimeArea(point);
  // The -1 stands for no usable time; BuildContextMenu then leaves out the commands for new
  // events.
  place.pointer = place.inTimeArea ? PointerTime(token, point.x, true) : -1;
  const auto& transportPosition = GetTimelineServices().transportPosition;
  // The transport's position is preferred when that service is installed; otherwise the object's
  // own play position serves.
  place.cursor = transportPosition ? transportPosition(token, *object) : object->playPosition.load();
  // SnapTime works in the view's time, so the cursor is converted to it, snapped and converted
  // back to the object's time.
  place.snappedCursor = view->FromViewTime(token, SnapTime(token, view->ToViewTime(token, place.cursor), false));
  return true;
}

bool FormatRegion::BuildContextMenu(LockToken& token, const MenuPlace& place, MenuBuilder& menu) {
  EditorView* view = View();
  auto* object = static_cast<Sequence*>(place.object.Get());
  // The lock was released after ReadMenuPlace, so the editor may show another object by now; false
  // then reports that no menu was built.
  if (view == nullptr || object == nullptr || view->GetEditedObject(token) != object) return false;
  const bool tempo = ShowsTempo();
  AddItem(menu, tempo ? format_menu::kSelectAllTempo : format_menu::kSelectAllMarkers);
  const int selected = object->GetSelectedEventCount();
  if (place.label != nullptr) {
    if (!tempo) {
      const MarkerSpan marker = SpanOfMarker(token, view, *object, *place.label, false);
      const std::int64_t start = marker.start, end = marker.end;
      const Sequence& ranges = *marker.shown;
      // An empty or reversed span disables all five range commands below.
      const bool span = start < end;
      menu.AddSeparator();
      AddItem(menu, format_menu::kSetSegment, span);
      // Setting is pointless when the range already matches exactly, extending when it already
      // covers the span. With a punch range of 100 to 500 and a marker span of 200 to 400, setting
      // stays enabled and extending is disabled.
      AddItem(menu, format_menu::kSetPunch,
              span && !(ranges.GetPunchStart() == start && ranges.GetPunchEnd() == end));
      AddItem(menu, format_menu::kSetLoop, span && !(ranges.GetLoopStart() == start && ranges.GetLoopEnd() == end));
      AddItem(menu, format_menu::kExtendPunch,
              span && !(ranges.GetPunchStart() <= start && ranges.GetPunchEnd() >= end));
      AddItem(menu, format_menu::kExtendLoop, span && !(ranges.GetLoopStart() <= start && ranges.GetLoopEnd() >= end));
    }
    if (selected > 0) {
      menu.AddSeparator();
      AddItem(menu, selected == 1 ? format_menu::kDeleteEvent : format_menu::kDeleteEvents);
    }
    menu.AddSeparator();
    AddItem(menu, tempo ? format_menu::kTempoProperties : format_menu::kMarkerProperties);
    return true;
  }
  if (!place.inTimeArea || place.pointer < 0) return true;
  menu.AddSeparator();
  if (!tempo) {
    // An item is disabled when its lane already has an event at exactly that position, for the
    // pointer and the snapped cursor separately.
    AddPositionItem(menu, *object, format_menu::kNewMarker, place.pointer,
                    !HasFormatEventAt(*object, false, place.pointer));
    AddPositionItem(menu, *object, format_menu::kNewMarkerAtCursor, place.snappedCursor,
                    !HasFormatEventAt(*object, false, place.snappedCursor));
    return true;
  }
  AddPositionItem(menu, *object, format_menu::kNewTempo, place.pointer, !HasFormatEventAt(*object, true, place.pointer));
  AddPositionItem(menu, *object, format_menu::kNewTempoAtCursor, place.snappedCursor,
                  !HasFormatEventAt(*object, true, place.snappedCursor));
  menu.AddSeparator();
  // Planning takes the cursor as it stands, not the snapped one, just as the command itself does
  // later. No event in the plan means there is nothing to align and disables both items.
  const bool alignable = PlanTempoAlignment(*object, place.cursor, view->Grid()).event != nullptr;
  AddItem(menu, format_menu::kAlignTempo, alignable);
  AddItem(menu, format_menu::kAlignTempoAndStretch, alignable);
  return true;
}

// The display function is handed a builder to call back, so the shared lock is held while the
// items are made but not while the menu waits for the user. A result of 0 means that nothing was
// chosen.
void FormatRegion::RunContextMenu(Point point, const std::function<int(const MenuBuild&)>& show) {
  MenuPlace place;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (!ReadMenuPlace(token, point, place)) return;
  }
  const int chosen = show([&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return BuildContextMenu(token, place, menu);
  });
  if (chosen != 0) ExecuteMenuCommand(chosen, place);
}

// Runs a chosen command in one of three ways: directly with just the view, under the exclusive
// lock, or after that lock is released for what must run without it.
void FormatRegion::ExecuteMenuCommand(int command, const MenuPlace& place) {
  EditorView* view = View();
  if (view == nullptr) return;
  using namespace format_menu;
  switch (command) {
    // These three take the view and no token, so they are called before the lock below is taken.
    case kNewMarker: NewMarkerAt(*view, place.pointer); return;
    case kNewTempo: NewTempoEventAt(*view, place.pointer); return;
    case kNewTempoAtCursor: NewTempoEventAt(*view, place.snappedCursor); return;
    default: break;
  }
  bool opens = false;
  Arrangement* aligned = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* object = static_cast<Sequence*>(place.object.Get());
    // The menu ran without the lock, so the object and the label are checked again before either
    // is used. The object must still be the edited one and the event still in its list.
    const bool same = object != nullptr && view->GetEditedObject(token) == object;
    Arrangement* arrangement = same ? view->GetEditedArrangement(token) : nullptr;
    const bool labelled = same && place.label != nullptr && IsEventOf(*object, place.label);
    switch (command) {
      case kNewMarkerAtCursor:
        // Unlike the commands above, this one works on the object through the token, so it belongs
        // inside the lock.
        if (same) InsertMarkerAt(token, *object, place.snappedCursor);
        return;
      case kAlignTempo:
      case kAlignTempoAndStretch:
        if (arrangement != nullptr &&
            AlignTempoToGrid(token, *arrangement, place.cursor, view->Grid(), command == kAlignTempoAndStretch,
                             command == kAlignTempo ? kAlignUndoName : kAlignAndStretchUndoName))
          aligned = arrangement;
        break;
      case kMarkerProperties:
      case kTempoProperties:
        // The dialog is only noted here and opened after this block, when the exclusive lock is
        // gone. A tempo event also needs the arrangement.
        opens = labelled && (command == kMarkerProperties || arrangement != nullptr);
        break;
      default:
        // A command that is not a range command gets false here and goes on to the routing at the
        // end.
        if (labelled && ExecuteMarkerRangeCommand(command, token, *object, *place.label)) return;
        break;
    }
  }
  // The service is called with the lock released, and only when the alignment reported success.
  if (aligned != nullptr) {
    // The transport's cursor follows the edit cursor onto the grid line.
    if (const auto& locate = GetTimelineServices().locate) locate(*aligned, aligned->playPosition.load());
    return;
  }
  // A properties or alignment command that found nothing to act on ends without being routed
  // further.
  if (opens) {
    EditEventProperties(*view, place.object, place.label, command == kTempoProperties);
    return;
  }
  // Select-all and delete are the editor's.
  if (command != kMarkerProperties && command != kTempoProperties && command != kAlignTempo &&
      command != kAlignTempoAndStretch)
    RouteCommand(command);
}

// Returns false for what is not a range command on a marker, so that the caller can pass it on.
// The test relies on the range commands having consecutive numbers from kSetSegment to
// kExtendLoop.
bool FormatRegion::ExecuteMarkerRangeCommand(int command, LockToken& token, Sequence& object, const Event& marker) {
  using namespace format_menu;
  if (command < kSetSegment || command > kExtendLoop || marker.Kind() != EventKind::Marker) return false;
  // Here a range marker acts with its own range; other markers reach to the next one.
  const MarkerSpan span = SpanOfMarker(token, View(), object, marker, true);
  Sequence& shown = *span.shown;
  const std::int64_t start = span.start, end = span.end;
  switch (command) {
    case kSetSegment: shown.SetSelectionRange(token, start, end); break;
    case kSetPunch:
      shown.SetPunchStart(token, start);
      shown.SetPunchEnd(token, end);
      break;
    case kSetLoop: shown.SetLoopRange(token, start, end); break;
    case kExtendPunch:
      // Each end moves outwards only. A punch range of 100 to 300 extended by a span of 250 to 400
      // becomes 100 to 400. The loop below follows the same rule.
      if (start < shown.GetPunchStart()) shown.SetPunchStart(token, start);
      if (end > shown.GetPunchEnd()) shown.SetPunchEnd(token, end);
      break;
    default:
      if (start < shown.GetLoopStart()) shown.SetLoopStart(token, start);
      if (end > shown.GetLoopEnd()) shown.SetLoopEnd(token, end);
      break;
  }
  return true;
}
