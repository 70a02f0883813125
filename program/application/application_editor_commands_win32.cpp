// What the editors' commands use of the application: the transport, the
// object clipboard, the project's save and close commands with the picture
// of the window kept for the start page, and the sound and MIDI file work.
// The track menu and the property dialogs join here when they exist.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/program_edit_dialogs.h"
#include "program/application/program_note_map_dialog.h"
#include "program/application/program_properties_dialogs.h"
#include "app/lists/template_lists.h"
#include "dialogs/properties/pane_dialog_hooks.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "app/lists/template_menu.h"
#include "app/openprojects/close_projects.h"
#include "program/projects/application_save_services.h"
#include "program/projects/project_saving.h"
#include "editor/makers/find_matching_scale.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/commands/editor_command_services.h"
#include "engine/transport/transport_controller.h"
#include "gui/bitmap/bitmap.h"
#include "gui/geometry/rect.h"
#include "gui/painter/painter.h"
#include "editor/view/editor_profile_dialog.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/window_base.h"
#include "model/objects/database_object.h"
#include "program/application/window_types.h"
#include "pages/windows/sequence_window.h"
#include "storage/imagecache/project_image_cache.h"

namespace {

// The edit dialogs the program has, by their command.
constexpr int kSoundEventPropertiesCommand = 33267;

// The window's own content: its widgets painted into a bitmap, as they
// paint themselves on the screen (not the screen's pixels, which other
// windows may cover).
bool CaptureWindowContent(Widget& widget, Bitmap& picture) {
  auto* window = dynamic_cast<WindowBase*>(widget.Window());
  if (window == nullptr || window->Hwnd() == nullptr || window->RootWidget() == nullptr) return false;
  window->UpdateNow();
  HWND hwnd = static_cast<HWND>(window->Hwnd());
  RECT client{};
  if (!GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return false;
  picture.Create({int(client.right), int(client.bottom)}, 24, false);
  picture.EnsureRealized();
  if (picture.handle == nullptr) return false;
  HDC screen = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(hwnd, screen);
  if (memory == nullptr) return false;
  HGDIOBJ previous = SelectObject(memory, static_cast<HGDIOBJ>(picture.handle));
  {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    Widget* root = window->RootWidget();
    Painter painter;
    painter.InitBorrowed(memory, nullptr);
    painter.SetWidgetRect(all);
    Rect part = all;
    if (IntersectRect(part, root->RectRef())) {
      part.x -= root->RectRef().x;
      part.y -= root->RectRef().y;
      root->PaintTree(painter, part);
    }
    painter.Finish();
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  return true;
}

int ShowScaleReport(EditorView& view, const ScaleReport& report) {
  MessageDialog dialog;
  dialog.SetTitle(report.caption);
  dialog.SetText(report.text);
  for (const ScaleReportButton& button : report.buttons) {
    const bool isDefault = button.id == report.defaultId;
    dialog.AddButton(button.id, isDefault, isDefault, button.label);
  }
  if (report.information) dialog.SetSystemIcon(IDI_ASTERISK);
  return RunModalDialog(dialog, dynamic_cast<WindowBase*>(view.Window()));
}

// The Format pane's Marker and Tempo Event Properties, on the dialogs the
// program installs for the panes. A new marker only takes its name from
// the dialog and the pane inserts it; the tempo dialog adds its own copy
// of a new tempo event on OK ("New tempo event", selected), so the pane is
// told "no" and frees the one it made. The pane sends each dialog events
// of its kind only; the dialogs check them again under the lock.
bool EditMarkerInProgram(const ObjectRef& object, Event* event, bool isNew) {
  const auto& edit = ThePaneDialogHooks().editMarker;
  if (!edit || event == nullptr) return false;
  auto* sequence = isNew ? nullptr : static_cast<Sequence*>(object.Get());
  if (!isNew && sequence == nullptr) return false;
  return edit(sequence, *static_cast<MarkerEvent*>(event));
}

bool EditTempoEventInProgram(const ObjectRef& object, Event* event, bool isNew) {
  const auto& edit = ThePaneDialogHooks().editTempoEvent;
  auto* owner = static_cast<Sequence*>(object.Get());
  if (!edit || owner == nullptr || event == nullptr) return false;
  const bool accepted = edit(*owner, *static_cast<TempoEvent*>(event), isNew);
  return accepted && !isNew;
}

// The first selected sound event of the object, or null.
SoundEvent* FirstSelectedSound(LockToken& token, Sequence& object) {
  EventEditScope scope(token, object);
  for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e))
    if (e->IsSound()) return static_cast<SoundEvent*>(e);
  return nullptr;
}

// Sound Event Properties on an event of the view's object (none: the first
// selected sound event), and Parameter Event Properties on one. The
// dialogs trust the event only while the object's history stands still.
void EditSoundEventInProgram(EditorView& view, Event* event, int startFocus) {
  const auto& edit = ThePaneDialogHooks().editSoundEvent;
  if (!edit) return;
  ObjectRef owner;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* object = view.GetEditedObject(token);
    if (object == nullptr) return;
    if (event == nullptr) event = FirstSelectedSound(token, *object);
    if (event == nullptr || !event->IsSound()) return;
    owner.Set(object);
  }
  if (auto* object = static_cast<Sequence*>(static_cast<DatabaseObject*>(owner.Get())))
    edit(*object, *static_cast<SoundEvent*>(event), startFocus);
}

void EditParameterEventInProgram(EditorView& view, Event* event) {
  const auto& edit = ThePaneDialogHooks().editParameterEvent;
  if (!edit || event == nullptr || !event->IsParam()) return;
  ObjectRef owner;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    owner.Set(view.GetEditedObject(token));
  }
  if (auto* object = static_cast<Sequence*>(static_cast<DatabaseObject*>(owner.Get())))
    edit(object, *static_cast<ParamEvent*>(event));
}

}  // namespace

void Application::InitEditorCommands() {
  EditorCommandServices services;
  services.transport = [this] { return transport_.get(); };
  services.clipboard = [this] { return clipboard_.get(); };
  services.saveProject = [this](const ObjectRef& project) {
    ObjectRef ref;
    ref.Set(project.Get());
    return SaveProject(ApplicationSaveServices(*this), ref, false) == 0;
  };
  services.saveProjectAs = [this](const ObjectRef& project) {
    ObjectRef ref;
    ref.Set(project.Get());
    return SaveProjectAs(ApplicationSaveServices(*this), ref) == 1;
  };
  services.closeProject = [](const ObjectRef& project) {
    ObjectRef ref;
    ref.Set(project.Get());
    CloseProjectWithPrompt(ref, true, true, false, false);
  };
  services.captureWindow = CaptureWindowContent;
  services.storeProjectImage = [](const std::wstring& path, Bitmap& picture) {
    if (ProjectImageCache* cache = ProjectImageCache::Current()) cache->Store(path, true, picture);
  };
  services.saveSound = [this](const ObjectRef& sound) { SaveSound(sound); };
  services.saveSoundAs = [this](const ObjectRef& sound) { SaveSoundAs(sound); };
  services.exportSound = [this](const ObjectRef& sound, bool selectionOnly) { ExportSoundToFile(sound, selectionOnly); };
  services.exportBouncedAudio = [](EditorView&, const ObjectRef& track) { ExportBouncedAudio(track, true); };
  services.exportMidi = [this](const ObjectRef& object, const ObjectRef& track, bool selectionOnly) {
    ExportMidiFile(object, track, selectionOnly);
  };
  services.showScaleReport = ShowScaleReport;
  services.editObjectProperties = [](EditorView& view, const ObjectRef& object) {
    ObjectRef root;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      auto* top = static_cast<DatabaseObject*>(object.Get());
      while (top != nullptr && top->GetParent() != nullptr) top = top->GetParent();
      root.Set(top);
    }
    EditPropertiesInProgram(root, object, dynamic_cast<WindowBase*>(view.Window()));
  };
  // Ids the editor leaves to the track menu, for its focus track.
  services.trackMenu = [](EditorView& view, int command, const ObjectRef& track) {
    ObjectRef target;
    target.Set(track.Get());
    return TrackMenu::Execute(view, command, target);
  };
  services.hasTrackTemplates = [this] { return TrackTemplates().Count() > 0; };
  services.addTrackTemplateItems = [this](MenuBuilder& menu, int firstId) {
    AddTemplateMenuItems(TrackTemplates(), menu, firstId, static_cast<int>(TrackTemplates().Count()));
  };
  services.insertTrackTemplate = [this](LockToken& token, Arrangement& arrangement, int index) {
    const TemplateList& templates = TrackTemplates();
    if (index < 0 || static_cast<std::size_t>(index) >= templates.Count()) return;
    InsertTemplateFile(token, arrangement, nullptr, templates.entries[static_cast<std::size_t>(index)],
                       TemplateMode::TrackAndEvents, false);
  };
  services.setLinkEditAndPlayCursor = [this](bool on) { SetLinkEditAndPlayCursor(on); };
  services.markerProperties = [](EditorView&, const ObjectRef& object, Event* event, bool isNew) {
    return EditMarkerInProgram(object, event, isNew);
  };
  services.tempoEventProperties = [](EditorView&, const ObjectRef& object, Event* event, bool isNew) {
    return EditTempoEventInProgram(object, event, isNew);
  };
  // The edit commands' dialogs: Sound Event Properties, else the adjust
  // dialog the command names.
  services.editDialog = [](EditorView& view, int command) {
    if (command == kSoundEventPropertiesCommand)
      EditSoundEventInProgram(view, nullptr, -1);
    else
      RunEditDialogInProgram(view, command);
  };
  services.soundEventProperties = EditSoundEventInProgram;
  services.parameterEventProperties = EditParameterEventInProgram;
  // A double click on an event, or Open Event: the event's object edited
  // under the event in an editor window of its kind.
  services.openEvent = [this](EditorView& view, const Event* event) {
    WindowTypeFactory* type = GetWindowType(kSequenceType);
    if (type == nullptr) return;
    ObjectRef arrangement;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      arrangement.Set(view.GetEditedObject(token));
    }
    SequenceWindow::OpenEvent(*type, arrangement, event);
  };
  // File > Close ... Editor: an editor window of its own is hidden, as its
  // close box hides it; an editor in a page stays.
  services.closeEditor = [](EditorView& view) {
    if (auto* window = dynamic_cast<SequenceWindow*>(view.Window())) window->Hide();
  };
  // Customize Editor Profile: the profile's properties over its editor.
  services.profileProperties = [](EditorView& view, EditorProfile& profile) {
    EditorProfilePropertiesDialog dialog(profile);
    RunModalDialog(dialog, dynamic_cast<WindowBase*>(view.Window()));
  };
  SetEditorCommandServices(std::move(services));
  InstallNoteMapDialogRunner(*this);
}
