// What the track commands reach of the running program: the current values
// of plug-in parameters (a new automation curve starts at them), the
// transport's offline bounce render, the plug-in editors and the track
// properties dialogs; and what the track menu asks: loaded plug-ins, the
// track templates' folder and list, the explorer and the message queue.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_track_dialogs.h"
#include "app/filework/import_file_by_type.h"
#include "app/plugins/program_presets.h"
#include "program/projects/application_save_services.h"
#include "program/projects/project_saving.h"
#include "core/files/shell_operations.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/app/program_name_dialog.h"
#include "dialogs/properties/parameter_properties_dialog.h"
#include "gui/windows/modal_dialog.h"
#include "model/devices/preset.h"
#include "editor/trackmenu/track_menu.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_windows.h"
#include "engine/playback/playback_engine.h"
#include "model/arrangement/arrangement.h"
#include "engine/transport/transport_controller.h"
#include "model/tracks/new_source_sequence.h"

// Fills process-wide hooks with functions that capture this application, so ClearTrackCommandHooks
// must run before the object goes away. The functions read the members when they are called, not
// now; components may therefore be made or released later, and each function that uses the loader,
// the transport or the engine tests it for null first.
void Application::InitTrackCommandHooks() {
  ThePluginValueReader() = [this](LockToken& token, const Track& deviceTrack,
                                  std::int32_t index) -> std::optional<double> {
    HostedDevice* instance = instanceLoader_ != nullptr ? instanceLoader_->FindInstance(token, deviceTrack) : nullptr;
    // Valid indexes run from 0 to the count less one: with 8 parameters, 7 is read and 8 is
    // refused. No value is returned in place of a number, so a missing plug-in can't be mistaken
    // for a parameter at zero.
    if (instance == nullptr || index < 0 || index >= instance->GetParameterCount()) return std::nullopt;
    return instance->GetParameter(index);
  };
  TheBounceRenderRequest() = [this](LockToken& token, Arrangement& arrangement, Track& bounceTrack, bool punchRange) {
    // Only places the request. The end of the render is told by the transport's BounceFinished and
    // BounceCancelled signals, which renderFinished and renderCancelled below hand to the menu.
    if (transport_ != nullptr) transport_->RequestBounce(token, &arrangement, &bounceTrack, punchRange);
  };
  ThePluginEditorSwitch() = [this](LockToken& token, Arrangement& arrangement, Track& deviceTrack) {
    if (transport_ == nullptr || playbackEngine_ == nullptr || instanceLoader_ == nullptr) return;
    // Done before the instance is looked up, so the lookup runs with this arrangement already
    // chosen as the play target. The choice stays even if no usable instance is then found.
    if (playbackEngine_->PlayedObject() != &arrangement) transport_->SelectPlayTarget(token, &arrangement);
    HostedDevice* instance = instanceLoader_->FindInstance(token, deviceTrack);
    if (instance == nullptr || instance->IsFailed()) return;
    // Asks for the opposite of the present state, so the same command opens a closed editor and
    // closes an open one.
    instanceLoader_->ShowEditor(token, deviceTrack, !instance->IsEditorOpen());
  };
  TheTrackWindowHooks().runPropertiesDialog = &RunTrackPropertiesDialogInProgram;
  TrackMenuHooks& menu = TheTrackMenuHooks();
  menu.instanceLoaded = [this](const Track& track) {
    // The caller passes no lock token here, so a shared lock is taken for the lookup. Only yes or
    // no leaves the function, so no instance pointer is used after the lock ends; findInstance
    // below returns the pointer because its caller holds the lock.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return instanceLoader_ != nullptr && instanceLoader_->FindInstance(token, track) != nullptr;
  };
  menu.trackTemplateFolder = [this] { return folders_.Path(FolderPath::kTrackTemplateRoot); };
  menu.exploreFolder = [this](const std::wstring& folder) {
    return mainWindow_ != nullptr && ExploreFolder(folder, mainWindow_->Hwnd());
  };
  menu.updateTemplateList = [this] { ScanTrackTemplateFolders(); };
  menu.confirmAllRackParameters = ConfirmAllRackParameters;
  menu.queueError = [this](std::wstring_view text) { QueueMessage(text, true); };
  // Hands out the address of the application's own list, not a copy.
  menu.trackTemplates = [this] { return &TrackTemplates(); };
  menu.insertTemplate = [this](LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                               TemplateMode kind, bool replace) {
    InsertTemplateFile(token, arrangement, track, path, kind, replace);
  };
  // The signal belongs to the transport, so the pointer is good only as long as the transport
  // exists. Null means there is no transport to wait for.
  menu.renderFinished = [this]() -> Signal* { return transport_ != nullptr ? &transport_->BounceFinished : nullptr; };
  menu.renderCancelled = [this]() -> Signal* { return transport_ != nullptr ? &transport_->BounceCancelled : nullptr; };
  menu.findInstance = [this](LockToken& token, const Track& deviceTrack) -> HostedDevice* {
    return instanceLoader_ != nullptr ? instanceLoader_->FindInstance(token, deviceTrack) : nullptr;
  };
  menu.choosePresetFile = [this](bool save, bool bank, const std::wstring& suggestion) {
    // The suggested name and the choice between bank and single state matter only when saving;
    // loading uses neither.
    const ChosenPath chosen =
        save ? FilePresets().SavePresetFile(mainWindow_.get(), suggestion, bank ? preset_kind::kPluginBankState : preset_kind::kPluginState)
             : FilePresets().LoadPluginPreset();
    // A dialog left without a choice gives an empty string, so callers test for empty and not for
    // an error.
    return chosen.value_or(std::wstring());
  };
  menu.editProgramName = [this](ObjectRef& link) {
    Track* track = nullptr;
    {
      // The link is resolved under a shared lock that ends before the dialog opens. Held across a
      // modal dialog, it would keep out exclusive users of the lock for as long as the dialog
      // stays open.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      track = static_cast<Track*>(link.Get());
    }
    if (track == nullptr) return;
    // The dialog gets a way to look the instance up, not the instance itself, so each lookup is
    // made under the lock token of that moment and may find none.
    ProgramNameDialog dialog(*track, [this](LockToken& token, const Track& t) -> HostedDevice* {
      return instanceLoader_ != nullptr ? instanceLoader_->FindInstance(token, t) : nullptr;
    });
    RunModalDialog(dialog, mainWindow_.get());
  };
  menu.editNewParameter = [this](Parameter& parameter) {
    ParameterPropertiesDialog dialog(parameter);
    return RunModalDialog(dialog, mainWindow_.get()) == IDOK;
  };
  menu.queueInformation = [this](std::wstring_view text) { QueueMessage(text, false); };
  // No choice becomes an empty list, so the caller can loop over the result without a separate
  // test.
  menu.choosePresetFilesToImport = [this] { return FilePresets().LoadPluginPresets().value_or(std::vector<std::wstring>()); };
  menu.importPresetFile = [this](LockToken& token, const std::wstring& path) {
    ImportServices services;
    // Of the import services, only the maker of program presets is filled in for this import; the
    // others keep their default state.
    services.createProgramPresets = fileWork_.createProgramPresets;
    return ImportPluginPresetFile(token, path, services);
  };
  menu.addInstanceProgramEntries = [](LockToken& token, HostedDevice& instance, Preset& bank) {
    CreatePluginProgramPresets(token, instance, bank, false);
  };
  menu.updateProgramList = [](LockToken& token, HostedDevice& instance, DeviceDefinition& definition) {
    UpdateProgramList(token, instance, definition);
  };
  // The signal names no instance, so its listeners have to look again at whatever they show.
  menu.instanceChanged = [this](HostedDevice&) {
    if (instanceLoader_ != nullptr) instanceLoader_->InstancesChanged.Emit();
  };
  menu.saveTrackTemplate = [this](TemplateMode kind, const ObjectRef& track) {
    SaveTrackTemplate(ApplicationSaveServices(*this), static_cast<int>(kind), track);
  };
}

// Undoes InitTrackCommandHooks. The menu hooks are replaced as a whole, so a hook added there is
// cleared without further work, while a new hook outside that group needs its own line here. Of
// the track window hooks only the one set by this class is emptied.
void Application::ClearTrackCommandHooks() {
  ThePluginValueReader() = {};
  TheBounceRenderRequest() = {};
  ThePluginEditorSwitch() = {};
  TheTrackMenuHooks() = {};
  TheTrackWindowHooks().runPropertiesDialog = {};
}
