// Drops on the Tracks pane: one project object (a sequence or a sound onto
// a track row or below the rows, a parameter onto a track row, a device
// mapping or a folder of them below the rows) or files
// from the shell (MIDI, sound, SysEx and, when the program takes them,
// project files). Over a row the drop goes onto its track; below the rows
// a new track is made. The feedback marks where the drop lands.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "editor/makers/edit_action_makers.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/tracks/device_map_tracks.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/views/drag_helper.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_matching.h"
#include "model/sounds/sound.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Theme colour 4, resolved when drawn.
constexpr ColorValue kDropFeedbackColor = 0x04000000;
// Over a row, a single object or a media file is accepted from this many pixels left of the time
// area, so with the area at x 100 a drop at 95 still counts and one at 94 is refused.
constexpr int kLaneSlack = 5;
constexpr int kFileMarkerWidth = 5;

// The length test turns down a path that consists of nothing but the extension.
bool IsSysExPath(const std::wstring& path) { return path.size() > 4 && EndsWithIgnoringCase(path, L".syx"); }

enum class DroppedFile { Project, Midi, Sound, SysEx, Other };

// The kind reported with the drag decides first, and the extension is read only for kinds other
// than project, MIDI and sound. A project that is not taken becomes Other whatever its name ends
// in. PlanDrop and DropFiles both classify through here, so a file that counted for the feedback
// is treated the same way when it is dropped.
DroppedFile ClassifyFile(const std::wstring& path, std::int32_t kind, bool projectsTaken) {
  switch (kind) {
    case kDraggedProject:
      return projectsTaken ? DroppedFile::Project : DroppedFile::Other;
    case kDraggedMidiFile:
      return DroppedFile::Midi;
    case kDraggedSoundFile:
      return DroppedFile::Sound;
    default:
      return IsSysExPath(path) ? DroppedFile::SysEx : DroppedFile::Other;
  }
}

}  // namespace

// Carries PlanDrop's result across the gap between two locks: the plan is made under a shared lock
// and carried out under an exclusive one. The track and the object are therefore held as ObjectRef
// and fetched again, with a null test, before use.
struct TracksRegion::DropPlan {
  int effect = kDragRefuse;
  Rect feedback;
  ObjectRef target;
  // Tells an empty target that means "below the rows" from one whose track can no longer be
  // fetched; in the second case the drop is abandoned.
  bool overRow = false;
  std::int64_t time = 0;
  ObjectRef object;
  bool files = false;
};

// Works by elimination: effect starts as kDragRefuse and is set only after the checks have passed,
// so each early return refuses the drop. Other fields may already be filled by then and mean
// nothing without the effect.
void TracksRegion::PlanDrop(LockToken& token, const WidgetEvent& event, int allowedEffects, DropPlan& plan) const {
  const DragHelper* helper = GetTimelineServices().drag;
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  if (helper == nullptr || arrangement == nullptr) return;
  if (event.y < 0 || event.y >= RectRef().height) return;

  DatabaseObject* object = nullptr;
  // Any other number of objects falls through to the file branch, which refuses when it finds no
  // usable file.
  const bool oneObject = helper->Objects().size() == 1;
  if (oneObject) {
    object = helper->Objects().front()->Get();
    if (object == nullptr) return;
    // Of another project only a mapping or a parameter is taken, as this
    // project's counterpart.
    if (DatabaseObject* project = arrangement->GetProject(); object->GetProject() != project) {
      if (project == nullptr) return;
      if (object->GetType() == ObjectType::DeviceMap)
        object = FindMatchingDeviceMap(*project, object);
      else if (object->GetType() == ObjectType::Parameter)
        object = FindMatchingParameter(*project, object);
      else
        object = nullptr;
      if (object == nullptr) return;
    }
  }

  // The band the drop lands in: a track row, or a new row below the rows.
  const Row* row = RowAtOrBelow(event.y);
  // Row rectangles are in scrolled content coordinates while the event is in pane coordinates.
  // With a row bottom at 300 and scrollTop_ at 100, y 199 is still on the row and y 200 already
  // counts as below it.
  if (row != nullptr && event.y >= row->rect.Bottom() - scrollTop_) row = nullptr;
  const Rect area = TimeArea();
  const int right = area.x + area.width;
  int left = 0;
  if (row != nullptr) {
    plan.overRow = true;
    plan.target.Set(row->track.Get());
    plan.feedback = {0, row->rect.y - scrollTop_, RectRef().width, row->rect.height};
    left = area.x - kLaneSlack;
  } else {
    const TracksRegionType* settings = Settings();
    const int space = settings != nullptr ? settings->trackSpace : 3;
    const int top = (rows_.empty() ? 0 : rows_.back()->rect.Bottom()) + space - scrollTop_;
    const int minimum = MinimumRowHeight();
    const double d = arrangement->GetDefaultTrackHeight();
    const double z = zoom_ / 100.0;
    // The part of the default height above the minimum grows with the square of the zoom. With a
    // minimum of 20 and a default of 60, zoom 50 gives 20 + 40 * 0.25 = 30 and zoom 200 gives 20 +
    // 40 * 4 = 180.
    const int height = std::clamp(static_cast<int>(std::lround(minimum + (d - minimum) * z * z)), minimum, 1000);
    plan.feedback = {0, top, RectRef().width, height};
  }
  // Snapping is done in view time, and the result is then converted to the edited arrangement's
  // time, which the feedback and the drop both use.
  plan.time = view->FromViewTime(token, SnapTime(token, view->ColumnTime(event.x), false));

  // The columns from the drop time to a length's end (snapped up), cut at
  // the visible end.
  const auto spanFeedback = [&](std::int64_t end, bool snapEnd) {
    if (snapEnd && view->SnapEnabled()) end = SnapToGridCeil(arrangement, end, view->Grid());
    const int x0 = view->ObjectTimeToXClamped(token, plan.time);
    const int x1 = view->ObjectTimeToXClamped(token, end);
    // Both end columns are counted at first. For columns 100 to 150 that is 51, and the last one
    // is taken off again because the end time itself is outside the span. It stays when the end
    // reaches the visible end, and a span of one column is kept so that something remains to be
    // seen.
    int width = x1 - x0 + 1;
    if (width > 1 && end < view->GetObjectVisibleEnd()) --width;
    plan.feedback.x = x0;
    plan.feedback.width = width;
  };

  if (oneObject) {
    if (event.x < left || event.x >= right) return;
    switch (object->GetType()) {
      case ObjectType::Folder:
        if (plan.overRow || !HasTrackMappings(*object)) return;
        // A folder of mappings is placed at time 0 wherever the pointer is, and its feedback keeps
        // the full width of the new row.
        plan.time = 0;
        break;
      case ObjectType::DeviceMap:
        if (plan.overRow) return;
        break;
      case ObjectType::Sequence:
        spanFeedback(plan.time + static_cast<Sequence*>(object)->GetEndPosition(), true);
        break;
      case ObjectType::Sound: {
        auto* sound = static_cast<Sound*>(object);
        if (sound->GetLength() <= 0) return;
        // The length is in samples, so the end is worked out from the drop time instead of by
        // plain addition. It is not snapped, unlike a sequence's end.
        spanFeedback(arrangement->AddSampleLength(token, plan.time, sound->GetLength()), false);
        break;
      }
      case ObjectType::Parameter: {
        if (!plan.overRow) return;
        const int name = measureText ? measureText(object->GetName()) : MeasureNormalText(object->GetName());
        plan.feedback.x = view->ObjectTimeToXClamped(token, plan.time);
        // The two cases meet at a text width of 41, where 41 + 9 is 50. A 60 pixel name gets 69,
        // and the box is cut at the right edge of the time area.
        plan.feedback.width = std::min(name < 41 ? 50 : name + 9, right - plan.feedback.x);
        break;
      }
      default:
        return;
    }
    plan.object.Set(object);
    // A single object is planned as a move, so DropDraggedObject passes false for the copy
    // argument.
    plan.effect = kDragMove;
    return;
  }

  const bool projectsTaken = static_cast<bool>(GetTimelineServices().insertTrackTemplateFile);
  bool media = false;
  bool projects = false;
  // Files and FileKinds are read in parallel, so both lists must have the same length and order.
  for (std::size_t i = 0; i < helper->Files().size(); ++i) {
    const DroppedFile kind = ClassifyFile(helper->Files()[i], helper->FileKinds()[i], projectsTaken);
    media = media || (kind != DroppedFile::Project && kind != DroppedFile::Other);
    projects = projects || kind == DroppedFile::Project;
  }
  // One usable file is enough to accept the drop; DropFiles skips those classified as Other.
  if (!media && !projects) return;
  // With a project among the files, or below the rows, the whole width left of the time area takes
  // the drop as well.
  if (projects || !plan.overRow) left = 0;
  if (event.x < left || event.x >= right) return;
  plan.files = true;
  // Ctrl forces a copy, and so does a source that does not allow linking. DropFiles hands this
  // choice on for sound files only.
  plan.effect = (event.flags & kEventCtrl) != 0 || (allowedEffects & kDragLink) == 0 ? kDragCopy : kDragLink;
  if (media) {
    plan.feedback.x = view->ObjectTimeToXClamped(token, plan.time);
    plan.feedback.width = kFileMarkerWidth;
  } else if (plan.overRow) {
    // Projects alone over a row are marked by a strip at the row's top instead of a time marker: a
    // minimum row height of 20 gives 20 / 4 + 1 = 6 pixels.
    plan.feedback.height = std::min(plan.feedback.height, MinimumRowHeight() / 4 + 1);
  }
  return;
}

int TracksRegion::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  DropPlan plan;
  {
    // The shared lock ends with this block, before DropFiles or DropDraggedObject asks for the
    // exclusive one.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    PlanDrop(token, event, allowedEffects, plan);
  }
  if (plan.effect == kDragRefuse || drop) ReleaseHighlight();
  if (plan.effect == kDragRefuse) return kDragRefuse;
  if (!drop) {
    DrawDragFeedback(plan.feedback, kDropFeedbackColor);
    return plan.effect;
  }
  if (plan.files)
    DropFiles(plan);
  else
    DropDraggedObject(plan);
  return plan.effect;
}

void TracksRegion::OnDragLeave() { ReleaseHighlight(); }

void TracksRegion::DropDraggedObject(const DropPlan& plan) {
  EditorView* view = View();
  if (view == nullptr) return;
  // Declared outside the locked block because it is read after the lock has been released.
  ObjectRef send;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* object = static_cast<DatabaseObject*>(plan.object.Get());
    auto* target = static_cast<Track*>(plan.target.Get());
    if (object == nullptr || (plan.overRow && target == nullptr)) return;
    view->DropObject(token, object, target, plan.time, plan.effect == kDragCopy, &send);
  }
  // The question waits for the lock to be free.
  if (send.Get() != nullptr) OfferBusReturnTrack(send, askBusReturn);
}

void TracksRegion::DropFiles(const DropPlan& plan) {
  EditorView* view = View();
  const DragHelper* helper = GetTimelineServices().drag;
  if (view == nullptr || helper == nullptr) return;
  // The files are taken now: the drag may be cleared while the drop runs.
  const std::vector<std::wstring> files = helper->Files();
  const std::vector<std::int32_t> kinds = helper->FileKinds();
  const auto& insertTemplate = GetTimelineServices().insertTrackTemplateFile;

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = view->GetEditedArrangement(token);
  if (arrangement == nullptr) return;
  auto* target = static_cast<Track*>(plan.target.Get());
  if (plan.overRow && target == nullptr) return;
  // The MIDI, sound and SysEx drops below receive this compound, which gathers them under one
  // name. The template insertion is not given it.
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  const bool copy = plan.effect == kDragCopy;
  int dropped = 0;
  std::wstring firstName;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::wstring& path = files[i];
    std::wstring name;
    bool advance = false;
    switch (ClassifyFile(path, kinds[i], static_cast<bool>(insertTemplate))) {
      case DroppedFile::Project:
        if (insertTemplate(token, *arrangement, target, path)) name = GetFileNamePart(path);
        if (!name.empty()) ++dropped;
        if (dropped == 1 && !name.empty()) firstName = name;
        // Skips the shared code after the switch, so a project is counted here and leaves the
        // target track where it is.
        continue;
      case DroppedFile::Midi:
        name = view->DropMidiFile(token, path, target, plan.time, compound);
        advance = true;
        break;
      case DroppedFile::Sound:
        while (target != nullptr && (target->IsParameterTrack() || target->hidden)) target = NextShownTrack(target);
        // No shown track that can hold sound is left further down. The file is skipped, since a
        // null target is also what a drop below the rows passes.
        if (plan.overRow && target == nullptr) continue;
        name = view->DropSoundFile(token, path, target, plan.time, copy, compound);
        advance = true;
        break;
      case DroppedFile::SysEx:
        name = view->DropSysExFile(token, path, target, plan.time, compound);
        break;
      case DroppedFile::Other:
        continue;
    }
    // An empty name means that nothing was dropped, so the file is not counted and the next one
    // gets the same track.
    if (name.empty()) continue;
    if (++dropped == 1) firstName = name;
    // MIDI and sound files spread downwards: three of them dropped on the second shown row go to
    // rows two, three and four. SysEx files do not advance the target.
    if (advance && target != nullptr) target = NextShownTrack(target);
  }
  if (compound == nullptr) return;
  if (compound->Count() > 0) {
    if (std::unique_ptr<EditAction> crossfades = MakeCrossfadeEventsAction(token, *arrangement))
      compound->PerformAndAppend(token, *arrangement, std::move(crossfades));
  }
  compound->SetName(dropped == 1 && !firstName.empty() ? fmt::format(L"Drop '{}'", firstName)
                                                       : fmt::format(L"Drop {} files", dropped));
}

// Goes by the rows currently shown, and gives null for the last row or a track without a row.
// Testing i + 1 against the size, not i against the size minus one, keeps the unsigned arithmetic
// from wrapping when there are no rows.
Track* TracksRegion::NextShownTrack(const Track* track) const noexcept {
  for (std::size_t i = 0; i + 1 < rows_.size(); ++i)
    if (rows_[i]->track.Get() == track) return rows_[i + 1]->GetTrack();
  return nullptr;
}
