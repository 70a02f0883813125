// The application's file work: it fills the services of the import, the
// template, the sound and the MIDI operations from its own settings, its
// message queue and the hooks that other parts of the program set.

#include <windows.h>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "program/application/application.h"
#include "program/application/application_file_drop.h"
#include "app/filework/dropped_file_import.h"
#include "app/filework/hardware_definition_import.h"
#include "app/filework/import_files.h"
#include "app/filework/midi_file_saving.h"
#include "app/filework/sound_saving.h"
#include "app/filework/template_import.h"
#include "app/platform/wait_cursor.h"
#include "app/saving/save_job_worker.h"
#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/modal_dialog.h"
#include "gui/windows/window_layout.h"
#include "model/project/project.h"

namespace {

// Turns each file operation into a call of the free function of the same name, with a services
// record built afresh for that call. The record starts from the part made here; templates, sounds,
// MIDI files and drops add their own hooks or settings to it. A hook or setting changed between
// two operations therefore counts from the next one on. The methods write "::" before the call
// because the plain name would find the method itself. Those that receive a lock token pass it on
// and take no lock of their own.
FileWorkServices MakeFileWorkServices(Application& app, const FileWorkHooks& hooks) {
  FileWorkServices services;
  services.import.createProgramPresets = hooks.createProgramPresets;
  services.queueMessage = [&app](std::wstring_view text, bool error) { app.QueueMessage(text, error); };
  services.appendStatusText = hooks.appendStatusText;
  services.reportFileFailure = hooks.reportFileFailure;
  services.searchMissingPluginFiles = hooks.searchMissingPluginFiles;
  // The application's one count, which progress records take too.
  services.waitCursor = &app.WaitCursorState();
  return services;
}

TemplateServices MakeTemplateServices(Application& app, const FileWorkHooks& hooks) {
  TemplateServices services;
  services.files = MakeFileWorkServices(app, hooks);
  services.copyTree = hooks.copyTree;
  // Read for each operation, so switching the setting needs no new set-up.
  services.pluginAutoSearch = app.General().pluginAutoSearch;
  return services;
}

// A dropped setup file replaces every setting, the folders that plug-ins
// are loaded from among them: the user decides.
bool AskToApplySetupFile(const std::wstring& path) {
  MessageDialog dialog;
  dialog.SetText(fmt::format(L"Apply the settings of '{}'?\n\nThey replace all settings of Tarvik, also the folders "
                             L"that plug-ins are loaded from.",
                             GetFileNamePart(path)));
  dialog.AddButton(IDYES, false, false);
  // No carries both button flags and Yes neither, so agreeing takes a deliberate choice.
  dialog.AddButton(IDNO, true, true);
  dialog.SetSystemIcon(IDI_QUESTION);
  // Any result other than IDYES counts as a refusal.
  return RunModalDialog(dialog) == IDYES;
}

}  // namespace

void DropFileIntoApplication(LockToken& token, DatabaseObject* project, DatabaseObject* target,
                             const std::wstring& path, bool copy, const void* view) {
  // With no living application the drop is ignored. The token is the caller's, so the lock must
  // already be held here.
  if (Application* app = TheApplication()) app->ImportDroppedFile(token, project, target, path, copy, view);
}

void Application::ImportFiles(const std::vector<std::wstring>& paths, DatabaseObject* project, DatabaseObject* parent,
                              const void* view, const DeviceSetupChoice* deviceSetup) {
  ::ImportFiles(paths, ImportListTarget{project, parent, view, deviceSetup, &interfaces_},
                MakeFileWorkServices(*this, fileWork_));
}

void Application::ImportHardwareDefinitions(const std::vector<std::wstring>& paths, Project& project,
                                            const DeviceSetupChoice& choice) {
  ::ImportHardwareDefinitionFiles(paths, project, choice, interfaces_, MakeFileWorkServices(*this, fileWork_));
}

void Application::ImportDroppedFile(LockToken& token, DatabaseObject* project, DatabaseObject* parent,
                                    const std::wstring& path, bool copyIntoProject, const void* view) {
  DroppedFileServices services;
  services.files = MakeFileWorkServices(*this, fileWork_);
  services.createPluginDeviceDefinitions = fileWork_.createPluginDeviceDefinitions;
  services.pluginScanLogPath = pluginScanLogPath_;
  // The drop runs inside the list's exclusive hold: the question waits.
  setupFileOffers_.confirm = fileWork_.confirmSetupFile ? fileWork_.confirmSetupFile : &AskToApplySetupFile;
  // Confirm and apply are both set before the import below runs, since the import can offer a
  // setup file through the callback that follows.
  setupFileOffers_.apply = [](IniFile& setup) { RestoreWindowLayout(setup); };
  // Only the path is handed over here. The callback captures the application, which also owns the
  // list of offers.
  services.offerSetupFile = [this](const std::wstring& setupPath) { setupFileOffers_.Add(setupPath); };
  ::ImportDroppedFile(token, DroppedFile{project, parent, path, copyIntoProject, view}, services);
}

void Application::ImportTemplateProject(LockToken& token, Project& project, const std::wstring& path) {
  ::ImportTemplateProject(token, project, path, MakeTemplateServices(*this, fileWork_));
}

// The track may be null: the editors' insert template command passes none, together with replace
// set to false.
bool Application::InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track,
                                     const std::wstring& path, TemplateMode kind, bool replace) {
  return ::InsertTemplateFile(token, arrangement, track, path, kind, replace, MakeTemplateServices(*this, fileWork_));
}

namespace {

// The settings pointer is null for plain saves; only the export passes one. The record keeps the
// bare pointer, so what it points to must outlive the operation.
SoundSavingServices MakeSoundServices(Application& app, const FileWorkHooks& hooks, SoundExportSettings* settings) {
  SoundSavingServices services;
  services.files = MakeFileWorkServices(app, hooks);
  services.chooseSoundFile = hooks.chooseSoundFile;
  services.exportDialog = hooks.exportDialog;
  // Without a hook the job goes to RunSaveJobOnWorker, so a runner is set in either case.
  // InitDialogHooks installs the hook that shows the progress dialog.
  services.runSaveJob = hooks.runSaveJob ? hooks.runSaveJob : SaveJobRunner(&RunSaveJobOnWorker);
  services.mediaBrowsePath = app.Folders().Path(FolderPath::kMediaBrowse);
  services.exportSettings = settings;
  return services;
}

}  // namespace

void Application::SaveSound(const ObjectRef& sound) { ::SaveSound(sound, MakeSoundServices(*this, fileWork_, nullptr)); }

void Application::SaveSoundAs(const ObjectRef& sound) {
  ::SaveSoundAs(sound, MakeSoundServices(*this, fileWork_, nullptr));
}

// The operation works on a local copy of the two settings, whose address is valid only until this
// method returns.
void Application::ExportSoundToFile(const ObjectRef& sound, bool selectionOnly) {
  // The export dialog stores the user's choice back into [Export].
  SoundExportSettings settings{general_.bitResolution, general_.normalize};
  ::ExportSoundToFile(sound, selectionOnly, MakeSoundServices(*this, fileWork_, &settings));
  // Copied back whatever the outcome: if the copy was left alone, the same values return. If
  // bitResolution was 24 and the dialog leaves 16, the next export starts from 16.
  general_.bitResolution = settings.bitResolution;
  general_.normalize = settings.normalize;
}

void Application::ExportMidiFile(const ObjectRef& sequence, const ObjectRef& track, bool selectionOnly) {
  MidiSavingServices services;
  services.files = MakeFileWorkServices(*this, fileWork_);
  // The chooser set by InitDialogHooks answers with an empty string when the picker yields no
  // file.
  services.chooseMidiFile = fileWork_.chooseMidiFile;
  ::ExportMidiFile(sequence, track, selectionOnly, services);
}
