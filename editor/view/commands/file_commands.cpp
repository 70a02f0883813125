// The file and project commands of an editor: the project's and the shown
// object's save, close, export and properties commands, and the bounce
// tracks of the edited arrangement. References are taken under the shared
// lock; the file work runs after it is released, so an object deleted
// meanwhile leaves a null reference and nothing happens.

#include <utility>

#include "actions/compound_action.h"
#include "actions/tracks/bounce_track_actions.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "gui/bitmap/bitmap.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace editor_commands {

namespace {

constexpr int kProjectContentElement = 65600;

// The walk starts at the object itself, so a shown project yields itself. A null object, or a
// chain without a project, gives null. It follows raw parent pointers, so the caller holds the
// project lock, as ReadTargets does.
DatabaseObject* ProjectOf(DatabaseObject* object) {
  for (DatabaseObject* o = object; o != nullptr; o = o->GetParent())
    if (o->GetType() == ObjectType::Project) return o;
  return nullptr;
}

bool InsideProjectContent(const Widget& view) {
  for (const Widget* w = &view; w != nullptr; w = w->Parent())
    if (w->id == kProjectContentElement) return true;
  return false;
}

// Does the work in an order set by the save: what needs the view comes first, then the save, then
// storing the picture under the path the project has afterwards. A missing save service ends it
// before a picture is taken.
void SaveProjectWithPicture(EditorView& view, const ObjectRef& project, bool saveAs) {
  const EditorCommandServices& services = GetEditorCommandServices();
  const auto& save = saveAs ? services.saveProjectAs : services.saveProject;
  if (!save) return;
  Bitmap picture;
  const bool captured = services.captureWindow && services.captureWindow(view, picture);
  // Whether the picture will be stored is settled here, because the test walks the view's parents
  // and cannot be made after the save.
  const bool intoContent = captured && InsideProjectContent(view);
  // Saving shows its progress and lets messages through, so the window may
  // close before it returns: from here on nothing may touch the view.
  const bool saved = save(project);
  // A save that reports failure stores no picture, so the image is not replaced for a project that
  // was not written.
  if (!saved || !intoContent || !services.storeProjectImage) return;
  std::wstring path;
  {
    // The path is read after the save, so one assigned by it is the one used. The lock covers just
    // this copy. If the project was deleted meanwhile, the path stays empty and nothing is stored.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (const auto* p = static_cast<const Project*>(project.Get())) path = p->GetFilePath();
  }
  if (!path.empty()) services.storeProjectImage(path, picture);
}

// Gathers the changes in one compound action, created at the first track that needs changing. With
// three tracks of which only the second is bounce enabled and playing its bounce, one toggle is
// appended; with none, no compound action is made.
void DeactivateBounceTracks(LockToken& token, Arrangement& arrangement) {
  CompoundAction* compound = nullptr;
  for (Track* track = arrangement.Tracks().First(); track != nullptr; track = arrangement.Tracks().Next(track)) {
    if (!track->IsBounceEnabled() || !track->Properties().bouncePlayback) continue;
    if (compound == nullptr) {
      compound = PerformCompoundAction(arrangement, token);
      // This can only happen at the first matching track, before any toggle, so giving up here
      // leaves the arrangement unchanged.
      if (compound == nullptr) return;
      compound->SetName(L"Deactivate all bounce tracks");
    }
    compound->PerformAndAppend(token, arrangement, std::make_unique<ToggleTrackBouncePlaybackAction>(track, false));
  }
}

// The references a file command works on.
struct FileTargets {
  ObjectRef project;
  ObjectRef shown;
  ObjectRef sound;
  ObjectRef arrangement;
  ObjectRef outerTrack;
  ObjectRef firstTrackRoot;
  bool midiExportable = false;
};

// Reads everything under a single shared lock, so the targets describe one state of the project.
// Raw pointers are turned into references before the lock ends on return; whatever does not exist
// leaves its reference null, which the commands test later.
void ReadTargets(EditorView& view, FileTargets& targets) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  DatabaseObject* shown = view.GetSubject(token);
  targets.shown.Set(shown);
  targets.project.Set(ProjectOf(shown));
  targets.sound.Set(view.GetEditedSound(token));
  if (Arrangement* arrangement = view.GetEditedArrangement(token)) {
    targets.arrangement.Set(arrangement);
    // The reference is to the end of the first track's chain, not to the track. An arrangement
    // without tracks leaves it null, and the export to sound then does nothing.
    if (Track* first = arrangement->Tracks().First()) targets.firstTrackRoot.Set(first->ChainEnd());
  }
  targets.outerTrack.Set(view.GetOuterEventTrack());
  const Sequence* edited = view.GetEditedObject(token);
  // Kept as a plain flag because the edited pointer may not be used once the lock is released.
  targets.midiExportable =
      edited != nullptr && (edited->GetKind() == SequenceKind::Arrangement || edited->GetKind() == SequenceKind::Notes);
}

}  // namespace

// The result tells whether the command belongs to this group, not whether it did anything: a
// missing service or target still gives true. The range test relies on the enum keeping these
// commands contiguous between its two bounds.
bool RunFileCommand(EditorView& view, EditorCommand command, int /*id*/) {
  if (command < EditorCommand::ProjectProperties || command > EditorCommand::ExportSoundSelection) return false;
  const EditorCommandServices& services = GetEditorCommandServices();
  // Handled before ReadTargets because it edits the model: it needs the exclusive lock and works
  // on the arrangement directly while holding it.
  if (command == EditorCommand::DeactivateBounceTracks) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Arrangement* arrangement = view.GetEditedArrangement(token)) DeactivateBounceTracks(token, *arrangement);
    return true;
  }
  if (command == EditorCommand::CloseEditor) {
    if (services.closeEditor) services.closeEditor(view);
    return true;
  }
  FileTargets targets;
  ReadTargets(view, targets);
  // Calls a service only if it is installed and its target still exists. The service receives the
  // reference rather than the pointer, followed by the extra arguments.
  auto run = [](const auto& seam, const ObjectRef& target, auto&&... more) {
    if (seam && target.Get() != nullptr) seam(target, std::forward<decltype(more)>(more)...);
  };
  switch (command) {
    case EditorCommand::ProjectProperties:
    case EditorCommand::ObjectProperties: {
      const ObjectRef& object = command == EditorCommand::ProjectProperties ? targets.project : targets.shown;
      if (services.editObjectProperties && object.Get() != nullptr) services.editObjectProperties(view, object);
      break;
    }
    case EditorCommand::SaveProject:
    case EditorCommand::SaveProjectAs:
      if (targets.project.Get() != nullptr)
        SaveProjectWithPicture(view, targets.project, command == EditorCommand::SaveProjectAs);
      break;
    case EditorCommand::CloseProject: run(services.closeProject, targets.project); break;
    case EditorCommand::ExportArrangementToSound:
      // Tested by hand, since this service takes the view first and does not fit run.
      if (services.exportBouncedAudio && targets.firstTrackRoot.Get() != nullptr)
        services.exportBouncedAudio(view, targets.firstTrackRoot);
      break;
    case EditorCommand::ExportToMidi:
    case EditorCommand::ExportSelectionToMidi:
      // Only the shown object must exist; the outer track is passed on even when its reference is
      // null.
      if (targets.midiExportable)
        run(services.exportMidi, targets.shown, targets.outerTrack, command == EditorCommand::ExportSelectionToMidi);
      break;
    case EditorCommand::RenderBounceTracks: run(services.renderBounceTracks, targets.arrangement); break;
    case EditorCommand::SaveSound: run(services.saveSound, targets.sound); break;
    case EditorCommand::SaveSoundAs: run(services.saveSoundAs, targets.sound); break;
    case EditorCommand::ExportSound:
    case EditorCommand::ExportSoundSelection:
      run(services.exportSound, targets.sound, command == EditorCommand::ExportSoundSelection);
      break;
    default: break;
  }
  return true;
}

}  // namespace editor_commands
