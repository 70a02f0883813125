// The edit commands of the editor over the selected events and the
// selected range: each builds its action with a maker and pushes it on the
// edited object's history; a command with nothing to work on records no
// step. The sound commands process the selected range of a sound.

#include <functional>
#include <optional>

#include "actions/compound_action.h"
#include "actions/samples/sample_crop_segment_action.h"
#include "actions/samples/sample_delete_segment_action.h"
#include "actions/samples/sample_process_action.h"
#include "actions/segments/crop_segment_action.h"
#include "actions/segments/delete_segment_action.h"
#include "actions/slicing/strip_silence_action.h"
#include "actions/timing/timing_grid.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "editor/makers/curve_transforms.h"
#include "editor/makers/edit_action_makers.h"
#include "editor/makers/find_matching_scale.h"
#include "editor/makers/sysex_presets.h"
#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/commands/editor_timing_nesting.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"

namespace editor_commands {

namespace {

using Maker = std::unique_ptr<EditAction> (*)(LockToken&, Sequence&);

// The commands over the selected events that need nothing but the object.
Maker SelectionMaker(EditorCommand command) {
  // Null means that the command needs more than the object; RunOnObject then goes on to its own
  // switch.
  switch (command) {
    case EditorCommand::DeleteEvents: return MakeDeleteEventsAction;
    case EditorCommand::BundleEvents: return MakeBundleEventsAction;
    case EditorCommand::UnbundleEvents: return MakeUnbundleEventsAction;
    case EditorCommand::MuteEvents: return MakeMuteEventsAction;
    case EditorCommand::UnmuteEvents: return MakeUnmuteEventsAction;
    case EditorCommand::RevertTiming: return MakeRevertTimingAdjustmentsAction;
    case EditorCommand::CommitTiming: return MakeCommitTimingAdjustmentsAction;
    case EditorCommand::InvertPoints: return MakeInvertPointEventsAction;
    case EditorCommand::ReversePoints: return MakeReversePointEventsAction;
    case EditorCommand::ResetSplineBackward: return MakeResetSplineBackwardTangentAction;
    case EditorCommand::ResetSplineForward: return MakeResetSplineForwardTangentAction;
    default: return nullptr;
  }
}

void DeleteOrCropSegment(LockToken& token, Sequence& object, bool crop) {
  // The range is read before the action runs, because the selection is set anew at the end.
  const std::int64_t start = object.GetSelectionStart(), length = object.GetSelectionLength();
  if (!object.HasTimeSelection() || length <= 0) return;
  if (auto* sound = dynamic_cast<Sound*>(&object)) {
    // The lambda names its return type because its two branches build different action classes.
    // Sounds go through here with progress, other objects use the plain segment actions below.
    PerformWithProgress(token, object, GetText(crop ? text_id::edit_CropSegment : text_id::edit_DeleteSegment), 0.8,
                        [&](ProgressTask&) -> std::unique_ptr<EditAction> {
                          if (crop) return std::make_unique<SampleCropSegmentAction>(token, *sound, start, length);
                          return std::make_unique<SampleDeleteSegmentAction>(token, *sound, start, length);
                        });
  } else if (crop) {
    object.PerformAction(token, std::make_unique<CropSegmentAction>(token, object, start, length));
  } else {
    object.PerformAction(token, std::make_unique<DeleteSegmentAction>(token, object, start, length));
  }
  // After a crop the kept part starts at 0, so a range from 400 to 500 becomes 0 to 100. After a
  // delete nothing is left to select and the range collapses to 0.
  if (crop)
    object.SetSelectionRange(token, 0, length);
  else
    object.SetSelectionRange(token, 0, 0);
}

// Goes through the selected events and gathers one action for each stretched source event in a
// single compound. The compound starts at the first match, so a selection without stretched events
// leaves no empty step.
void ResetStretch(LockToken& token, Arrangement& arrangement) {
  CompoundAction* compound = nullptr;
  EventEditScope scope(token, arrangement);
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
    if (!e->IsSource()) continue;
    auto& source = static_cast<SourceEvent&>(*e);
    // The factor is a divisor below. Written as a negated comparison, the test turns away zero,
    // negative values and NaN alike.
    if ((source.flags & event_flags::kStretched) == 0 || !(source.stretch > 0.0)) continue;
    if (compound == nullptr) {
      compound = PerformCompoundAction(arrangement, token);
      if (compound == nullptr) return;
      compound->SetName(L"Reset time-stretch");
    }
    // Dividing by the factor gives the unstretched length: 3000 at a stretch of 1.5 becomes 2000.
    // A fraction is cut off, not rounded.
    const auto length = static_cast<std::int64_t>(static_cast<double>(source.length) / source.stretch);
    compound->PerformAndAppend(token, arrangement, MakeResetStretchAction(source, length));
  }
}

// Cuts at the play position, not at the start of the selected range. Apart from arrangements only
// note sequences can be split; other kinds return without a step.
void Split(EditorView& view, LockToken& token, Sequence& object) {
  const std::int64_t position = PlayPositionInObject(view, token);
  if (object.GetSelectedEventCount() == 0) return;
  const bool arrangement = dynamic_cast<Arrangement*>(&object) != nullptr;
  if (!arrangement && object.GetKind() != SequenceKind::Notes) return;
  object.PerformAction(token, MakeSplitEventsAction(token, object, position));
}

// The arrangement commands that need a selection and show progress.
void CloneOrCrop(LockToken& token, Arrangement& arrangement, EditorCommand command) {
  if (arrangement.GetSelectedEventCount() == 0) return;
  switch (command) {
    case EditorCommand::Merge:
      PerformWithProgress(token, arrangement, GetText(text_id::edit_MergeEvents), 0.5,
                          [&](ProgressTask&) { return MakeMergeEventsAction(token, arrangement); });
      break;
    case EditorCommand::Clone:
      PerformWithProgress(token, arrangement, GetText(text_id::edit_Clone), 0.7,
                          [&](ProgressTask&) { return MakeCloneAction(token, arrangement, false); });
      break;
    case EditorCommand::Crop:
      PerformWithProgress(token, arrangement, GetText(text_id::edit_Crop), 0.7,
                          [&](ProgressTask&) { return MakeCropAction(token, arrangement); });
      break;
    case EditorCommand::CloneCrop:
      PerformWithProgress(token, arrangement, L"Clone and Crop", 0.7, [&](ProgressTask&) {
        // The flag is what sets this apart from a plain clone. The maker's result is tested before
        // it is named, so a null action passes through unchanged.
        std::unique_ptr<EditAction> action = MakeCloneAction(token, arrangement, true);
        if (action != nullptr) action->SetName(L"Clone and crop");
        return action;
      });
      break;
    default: break;
  }
}

// One row of the table below. The name comes from the text catalogue when `text` is not 0 and from
// `literal` otherwise, so a row with 0 must have a literal. `buildShare` is handed on to
// PerformWithProgress.
struct SoundProcess {
  std::unique_ptr<SampleProcessAction> (*make)(LockToken&, Sound&, std::int64_t, std::int64_t);
  std::uint32_t text;  // 0: the literal below
  const wchar_t* literal;
  double buildShare;
};

// The row is picked by the distance of the id from 33270, so 33273 gives the fade-out. The rows
// must keep the order of the ids, and the caller must pass one from 33270 to 33276, as the index
// is not checked.
const SoundProcess& SoundProcessOf(int id) {
  static const SoundProcess kProcesses[] = {
      {SampleProcessAction::MakeSilence, text_id::edit_Silence, nullptr, 0.5},
      {SampleProcessAction::MakeNormalize, text_id::edit_Normalize, nullptr, 0.8},
      {SampleProcessAction::MakeFadeIn, 0, L"Fade-In", 0.5},
      {SampleProcessAction::MakeFadeOut, 0, L"Fade-Out", 0.5},
      {SampleProcessAction::MakeInvertPhase, text_id::edit_InvertPhase, nullptr, 0.5},
      {SampleProcessAction::MakeReverse, text_id::edit_Reverse, nullptr, 0.5},
      {SampleProcessAction::MakeRotateChannels, text_id::edit_RotateChannels, nullptr, 0.5},
  };
  return kProcesses[id - 33270];
}

void ProcessSound(EditorView& view, LockToken& token, int id) {
  Sound* sound = view.GetEditedSound(token);
  // A sound without a selected range is left alone; the range is not widened to the whole sound.
  if (sound == nullptr || !sound->HasTimeSelection() || sound->GetSelectionLength() <= 0) return;
  const SoundProcess& process = SoundProcessOf(id);
  const std::wstring text = process.text != 0 ? GetText(process.text) : std::wstring(process.literal);
  const std::int64_t start = sound->GetSelectionStart(), length = sound->GetSelectionLength();
  PerformWithProgress(token, *sound, text, process.buildShare,
                      [&](ProgressTask&) { return process.make(token, *sound, start, length); });
}

// Ranks the scales of the selected notes, reports them and, editing in
// place inside an outer object, writes the chosen one into its tempo event.
void FindScale(EditorView& view) {
  // The analysis is a local value, so it outlives the shared lock and can feed both the report and
  // the later change.
  ScaleAnalysis analysis;
  bool outer = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    analysis = AnalyseScale(view.GetEditedObject(token));
    outer = view.GetOuterObject() != nullptr;
  }
  const auto& show = GetEditorCommandServices().showScaleReport;
  // The report is shown without a lock. With no report service the choice is 0.
  const int choice = show ? show(view, MakeScaleReport(analysis, outer)) : 0;
  if (!outer) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The outer object is fetched again, as it may have gone while the report was open.
  Sequence* outerObject = view.GetOuterObject();
  if (outerObject == nullptr) return;
  // The first position belongs to the edited object and is converted to the view's time before it
  // is used in the outer object. If the edited object has gone, the position is used as it is.
  const std::int64_t position = view.GetEditedObject(token) != nullptr
                                    ? view.ToViewTime(token, analysis.firstPosition)
                                    : analysis.firstPosition;
  ApplyScaleChoice(token, *outerObject, position, analysis, choice);
}

// A library preset from the selected SysEx events, kept when its dialog
// ends with OK and its definition is still there.
void SysExToPreset(EditorView& view, bool combined) {
  SysExPreset made;
  // The reference keeps track of the definition while no lock is held; the dialog may outlast it.
  ObjectRef definition;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* arrangement = view.GetEditedArrangement(token);
    if (arrangement == nullptr) return;
    made = MakeSysExPreset(token, *arrangement, combined);
    if (made.preset == nullptr) return;
    definition.Set(made.definition);
  }
  const auto& dialog = GetEditorCommandServices().presetProperties;
  // Without a dialog service the answer counts as cancelled and the preset is discarded.
  const bool ok = dialog && dialog(view, *made.preset);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The preset ends in one of two ways: the library takes it over, or it is deleted under the
  // lock. For the deletion the smart pointer gives it up first, so that it is not destroyed twice.
  if (auto* target = static_cast<DeviceDefinition*>(definition.Get()); ok && target != nullptr)
    AttachToLibrary(token, std::move(made.preset), *target);
  else
    made.preset.release()->Delete(token);
}

// Commands whose dialogs or editors other parts of the program open.
bool OpenElsewhere(EditorView& view, EditorCommand command, int id) {
  // Runs before RunEditCommand takes its exclusive lock, because these commands take locks of
  // their own and open dialogs in between. True means handled, even when the service concerned is
  // not connected.
  const EditorCommandServices& services = GetEditorCommandServices();
  if (command == EditorCommand::SysExToPreset || command == EditorCommand::SysExToOnePreset) {
    SysExToPreset(view, command == EditorCommand::SysExToOnePreset);
    return true;
  }
  if (command == EditorCommand::FindMatchingScale) {
    FindScale(view);
    return true;
  }
  if (command == EditorCommand::EditDialog) {
    if (services.editDialog) services.editDialog(view, id);
    return true;
  }
  if (command != EditorCommand::OpenEvent) return false;
  // The first selected event alone decides what opens, and at most one of these two pointers gets
  // set. An event without a parameter or a source leaves both null, and nothing opens.
  const Event* sourceEvent = nullptr;
  Event* parameterEvent = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = view.GetEditedArrangement(token);
    if (arrangement == nullptr) return true;
    EventEditScope scope(token, *arrangement);
    Event* first = FirstSelectedEvent(scope);
    if (first == nullptr) return true;
    if (first->IsParam() && static_cast<ParamEvent*>(first)->GetParameter() != nullptr)
      parameterEvent = first;
    else if (first->IsSource() && static_cast<SourceEvent*>(first)->source.Get() != nullptr)
      sourceEvent = first;
  }
  // Dialogs and editors run without the lock.
  if (parameterEvent != nullptr && services.parameterEventProperties)
    services.parameterEventProperties(view, parameterEvent);
  if (services.openEvent && sourceEvent != nullptr) services.openEvent(view, sourceEvent);
  return true;
}

void RunOnObject(EditorView& view, LockToken& token, Sequence& object, EditorCommand command, int id) {
  // The commands that need only the object are dealt with first. The selection count is tested
  // before the maker is called, so an empty selection builds no action.
  if (Maker maker = SelectionMaker(command)) {
    if (object.GetSelectedEventCount() > 0) Perform(token, object, maker(token, object));
    return;
  }
  const int grid = view.Grid();
  // The optional lives until the end of the function, which keeps the pointer to its content valid
  // for the makers below. The pointer is null when there is no nesting.
  const std::optional<TimingNesting> nesting = EditorTimingNesting(view, token);
  const TimingNesting* nested = nesting ? &*nesting : nullptr;
  const bool any = object.GetSelectedEventCount() > 0;
  // Null when the edited object is no arrangement; the cases that need one test it and otherwise
  // do nothing.
  Arrangement* arrangement = view.GetEditedArrangement(token);
  switch (command) {
    case EditorCommand::DeleteSegment: DeleteOrCropSegment(token, object, false); break;
    case EditorCommand::CropSegment: DeleteOrCropSegment(token, object, true); break;
    case EditorCommand::Quantize:
      if (any) Perform(token, object, MakeQuantizeEventStartAction(token, object, grid, nested));
      break;
    case EditorCommand::SetLength:
      if (any) Perform(token, object, MakeSetEventLengthAction(token, object, grid, nested));
      break;
    case EditorCommand::ResetStretch:
      if (arrangement != nullptr) ResetStretch(token, *arrangement);
      break;
    case EditorCommand::InvertNotes:
    case EditorCommand::InvertVelocities:
    case EditorCommand::ReverseNotes:
    case EditorCommand::ReverseVelocities: {
      if (!any) break;
      // Four commands come down to two choices: which maker to use, and whether it gets the flags
      // for notes or for velocities. InvertVelocities calls the invert maker with false and true,
      // ReverseNotes the reverse maker with true and false.
      const bool notes = command == EditorCommand::InvertNotes || command == EditorCommand::ReverseNotes;
      const bool invert = command == EditorCommand::InvertNotes || command == EditorCommand::InvertVelocities;
      const auto make = invert ? MakeInvertNotesAction : MakeReverseNotesAction;
      Perform(token, object, make(token, object, notes, !notes));
      break;
    }
    case EditorCommand::PointsToBars:
    case EditorCommand::PointsToLines:
    case EditorCommand::PointsToSplines:
      if (any) {
        // The shape is the distance from PointsToBars, which itself gives 0. The order of these
        // enumerators therefore decides the shape and must not change on its own.
        const auto shape = static_cast<std::uint8_t>(static_cast<int>(command) - static_cast<int>(EditorCommand::PointsToBars));
        Perform(token, object, MakeConvertPointEventTypeAction(token, object, shape));
      }
      break;
    case EditorCommand::StripSilence:
      if (arrangement != nullptr && any)
        Perform(token, object, std::make_unique<StripSilenceInEventsAction>(token, *arrangement, grid));
      break;
    case EditorCommand::Crossfade:
      if (arrangement != nullptr && any) Perform(token, object, MakeCrossfadeEventsAction(token, *arrangement));
      break;
    case EditorCommand::Split: Split(view, token, object); break;
    case EditorCommand::Merge:
    case EditorCommand::Clone:
    case EditorCommand::Crop:
    case EditorCommand::CloneCrop:
      // The selection is tested inside CloneOrCrop, so it is not repeated here.
      if (arrangement != nullptr) CloneOrCrop(token, *arrangement, command);
      break;
    case EditorCommand::ToSplineCurve: TransformToSplineCurve(token, object); break;
    case EditorCommand::SplineCurveToLines: TransformSplineCurveToLines(token, object, grid); break;
    case EditorCommand::ToGridPoints: TransformToGridAlignedPoints(token, object, view.GetOuterEventTrack(), grid); break;
    case EditorCommand::ProcessSound: ProcessSound(view, token, id); break;
    case EditorCommand::SysExToPresets:
      if (arrangement != nullptr) MakeSysExPresets(token, *arrangement);
      break;
    default: break;
  }
}

}  // namespace

bool RunEditCommand(EditorView& view, EditorCommand command, int id) {
  // The edit commands must stay together in the enumeration from DeleteEvents to ProcessSound,
  // since only the two ends are tested.
  if (command < EditorCommand::DeleteEvents || command > EditorCommand::ProcessSound) return false;
  // This has to come before the exclusive lock: the dialogs opened there run unlocked.
  if (OpenElsewhere(view, command, id)) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // Without an edited object nothing runs, yet the command still counts as handled.
  if (Sequence* object = view.GetEditedObject(token)) RunOnObject(view, token, *object, command, id);
  return true;
}

}  // namespace editor_commands
