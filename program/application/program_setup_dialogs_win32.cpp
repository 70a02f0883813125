/*
 * Maps Setup menu commands to modal dialogs and supplies each with callbacks into the application.
 * Most callbacks capture the application by reference and look up state when called, while a few
 * pointers and paths are taken once as the dialog opens, so the objects behind them must outlive
 * the dialog. The interfaces dialog can also lead to a rebuild of device mappings, which tests for
 * a devices folder, asks the user and then changes the projects, with a separate lock for the
 * first and last steps.
 */
#include "program/application/program_setup_dialogs.h"

#include <windows.h>

#include "program/application/application.h"
#include "program/application/program_preferences_dialog.h"
#include "program/application/program_favorite_folder_edits.h"
#include "app/plugins/new_project_devices.h"
#include "app/plugins/plugin_database.h"
#include "core/log/log_file.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "devices/audio/asio/asio_driver_interface.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/midi/midi_driver.h"
#include "devices/surfaces/control_surface_manager.h"
#include "dialogs/app/colors_dialog.h"
#include "dialogs/app/favorite_folders_dialog.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/app/interfaces_dialog.h"
#include "dialogs/properties/color_chooser.h"
#include "editor/view/editor_profiles_dialog.h"
#include "engine/playback/engine_status.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/folder_browser_dialog.h"
#include "gui/windows/message_dialog.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"

namespace {

constexpr std::wstring_view kMappingsCaption = L"Update Audio and MIDI Mappings";
constexpr std::wstring_view kAskMappings =
    L"Do you want to update the audio and MIDI mappings in all opened projects?\n\nAny customizations you have made "
    L"to the mappings will be lost.";

// The shared lock ends when this returns, so the question that follows in OfferMappingUpdate can
// wait for the user without blocking project work.
bool AnyProjectHasDevicesFolder(Application& app) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (Project* project : app.OpenProjects().Projects())
    if (project->FindDevicesFolder() != nullptr) return true;
  return false;
}

bool UserWantsNewMappings() {
  MessageDialog dialog;
  dialog.SetTitle(kMappingsCaption);
  dialog.SetText(kAskMappings);
  dialog.SetSystemIcon(IDI_QUESTION);
  dialog.AddButtons(IDYES, IDNO);
  return RunModalDialog(dialog) == IDYES;
}

// The question runs with the project lock released; only the rebuild holds
// it, exclusively.
void OfferMappingUpdate(Application& app) {
  AudioManager* audio = app.GetAudioManager();
  // The order matters: the user is asked last, and only if there is an audio manager and at least
  // one open project has a devices folder. Each failed test skips the ones after it.
  if (audio == nullptr || !AnyProjectHasDevicesFolder(app) || !UserWantsNewMappings()) return;
  std::vector<ConfiguredAudioInterface> interfaces;
  // The interface list is collected before the exclusive lock is taken, which keeps the time the
  // projects are locked short.
  for (const FoundAudioInterface& found : FindConfiguredAudioInterfaces(app.Interfaces(), *audio))
    interfaces.push_back(found.configured);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The project list is read again under the exclusive lock, so projects opened or closed while
  // the question was showing are accounted for. One devices folder is enough to bring about the
  // update, yet every open project is passed to it.
  for (Project* project : app.OpenProjects().Projects())
    UpdateAudioAndMidiMappings(hold, *project, interfaces, app.Interfaces(), *audio);
}

// Copies the part of the engine's status that the dialog shows. Without an engine the result is a
// default stream, so the dialog needs no null check.
RunningStream EngineStream(PlaybackEngine* engine) {
  if (engine == nullptr) return {};
  EngineStatus status;
  engine->GetStatus(status);
  RunningStream stream;
  stream.deviceNames = status.deviceNames;
  stream.inputLatency = status.inputLatency;
  stream.outputLatency = status.outputLatency;
  stream.inputBits = status.inputBits;
  stream.outputBits = status.outputBits;
  // The status holds the device kind as a plain number, hence the cast of the enumerator before
  // comparing.
  stream.asio = status.outputDeviceKind == static_cast<std::uint32_t>(AudioDeviceKind::Asio);
  return stream;
}

void ShowError(std::wstring_view text) {
  MessageDialog dialog;
  dialog.SetText(text);
  dialog.ShowError();
}

void ShowWarning(std::wstring_view text) {
  MessageDialog dialog;
  dialog.SetText(text);
  dialog.ShowWarning();
}

// Builds the services for both ways of opening the Interfaces dialog. The audio manager, engine
// and surface manager may each be null, and the callbacks that use them answer with a default, an
// error code or no action.
InterfacesDialogServices InterfacesServices(Application& app) {
  InterfacesDialogServices s;
  s.audio = app.GetAudioManager();
  s.settings = [&app] { return app.Interfaces(); };
  s.store = [&app](const InterfaceSettings& settings) { app.StoreInterfaceSettings(settings); };
  s.offerMappingUpdate = [&app] { OfferMappingUpdate(app); };
  PlaybackEngine* engine = app.GetPlaybackEngine();
  // The engine pointer is captured by value, so every status query goes to the engine that existed
  // when the dialog opened.
  s.runningStream = [engine] { return EngineStream(engine); };
  // Without an engine there is no signal to point to, and the member keeps its default.
  if (engine != nullptr) s.streamChanged = &engine->StatusChanged;
  s.driverControlPanel = [&app]() -> std::int32_t {
    // Either lookup can come back null, for a missing audio manager or a missing driver list, and
    // both cases report kAsioNotPresent instead of calling the host.
    AudioManager* audio = app.GetAudioManager();
    AsioDriverList* drivers = audio != nullptr ? audio->AsioDriverListOrNull() : nullptr;
    return drivers != nullptr ? drivers->Host().ControlPanel() : kAsioNotPresent;
  };
  s.log = [&app](const std::wstring& line) {
    // Lines are dropped when the application has no debug log; otherwise they are converted from
    // wide text to UTF-8 first.
    if (app.DebugLog()) app.DebugLog()->WriteLine(ToUtf8(line));
  };
  s.showError = ShowError;
  s.chooseReportFile = [&app](const std::wstring& proposed) { return app.FilePresets().SaveReport(nullptr, proposed); };
  s.queueError = [&app](const std::wstring& text) { app.QueueMessage(text, true); };
  s.documentsFolder = app.DocumentsPath();
  s.midiPorts = [] { return ListSystemMidiPorts(SystemMidiDriver()); };
  ControlSurfaceManager* surfaces = app.GetControlSurfaceManager();
  // Without a surface manager, reading a row gives default settings and writing one has no effect,
  // so the page can still be shown.
  s.surface = [surfaces](int row) { return surfaces != nullptr ? surfaces->Settings(row) : SurfaceSettings{}; };
  s.setSurface = [surfaces](int row, const SurfaceSettings& settings) {
    if (surfaces != nullptr)
      surfaces->SetSurfaceSettings(row, settings.inputInterface, settings.outputInterface, settings.channelOffset);
  };
  s.showWarning = ShowWarning;
  return s;
}

FavoriteFoldersDialogServices FavoriteServices(Application& app) {
  FavoriteFoldersDialogServices s;
  // The cast selects the base class's assignment, so only the inherited edit callbacks are
  // replaced. The members declared in the services type itself are filled separately below.
  static_cast<FavoriteFolderEdits&>(s) = ProgramFavoriteFolderEdits(app);
  s.setShowFullPath = [&app](bool on) { app.SetFavoriteFoldersShowFullPath(on); };
  s.browse = [](WindowBase& owner, const std::wstring& title, const std::wstring& start) {
    return ChooseFolder(&owner, title, start);
  };
  // The start folder is read once, when the services are built.
  s.browseStart = app.Folders().Path(FolderPath::kMediaBrowse);
  return s;
}

ColorsDialogServices ColorsServices(Application& app) {
  ColorsDialogServices s;
  // The dialog is given a pointer to the application's own color setup, not a copy, so that object
  // must stay in place while the dialog is open.
  s.colors = &app.Colors();
  s.chooseColor = ChooseColorFor;
  s.apply = [&app](const ColorSetup& colors) {
    // The new setup is stored before the appearance is applied, so whatever is refreshed from the
    // application's colors gets the new ones.
    app.Colors() = colors;
    app.ApplyAppearance();
  };
  return s;
}

}  // namespace

void ShowProgramSetupDialog(Application& app, WindowBase& owner, int commandId) {
  switch (commandId) {
    case frame_commands::kInterfaces: ShowInterfacesDialog(&owner, InterfacesServices(app)); return;
    case frame_commands::kFavorites: ShowFavoriteFoldersDialog(&owner, FavoriteServices(app)); return;
    case frame_commands::kColors: ShowColorsDialog(&owner, ColorsServices(app)); return;
    case frame_commands::kPreferences: ShowProgramPreferences(app, &owner, PreferencesStart::kDefault); return;
    // The braces give the dialog its own scope; without them the jump to the default label would
    // cross its initialization, which C++ does not allow.
    case frame_commands::kProfiles: {
      EditorProfilesDialog dialog(app.EditorProfiles());
      RunModalDialog(dialog, &owner);
      return;
    }
    default: return;
  }
}

void ShowProgramMidiInterfaces(Application& app, WindowBase& owner) {
  // Uses the same services as the Setup menu command; the last argument is the only difference
  // between the two calls.
  ShowInterfacesDialog(&owner, InterfacesServices(app), true);
}
