// The Device menu's reach into the program: its questions as message
// dialogs, the plug-in database file with its scan, and the interface and
// ReWire mappings of the program's current set-up.
#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_page_services.h"
#include "app/plugins/plugin_database.h"
#include "app/plugins/plugin_database_scan.h"
#include "app/lists/template_lists.h"
#include "app/lists/template_menu.h"
#include "app/plugins/new_project_devices.h"
#include "devices/audio/audio_manager.h"
#include "devices/rewire/rewire_mappings.h"
#include "gui/windows/message_dialog.h"
#include "model/project/project.h"

namespace {

// Only IDYES counts as consent: any other result of the dialog reads as no.
bool AskYesNo(const std::wstring& caption, const std::wstring& text, bool warning) {
  MessageDialog dialog;
  dialog.SetTitle(caption);
  dialog.SetText(text);
  dialog.AddButtons(IDYES, IDNO);
  if (warning)
    dialog.SetWarningIcon();
  else
    dialog.SetSystemIcon(IDI_QUESTION);
  return RunModalDialog(dialog) == IDYES;
}

void Inform(const std::wstring& text) {
  MessageDialog dialog;
  dialog.SetText(text);
  dialog.AddButtons(IDOK);
  dialog.SetSystemIcon(IDI_INFORMATION);
  RunModalDialog(dialog);
}

}  // namespace

// Gathers what the update needs and leaves the work to UpdatePluginDatabase, which gets the scan
// and the messages as callbacks. The callbacks hold the application by reference and the update is
// a local, so both serve this one call. The result is passed on unchanged.
bool UpdateProgramPluginDatabase(Application& app, bool rebuild) {
  PluginDatabaseUpdate update;
  for (const std::wstring& folder : app.GetExistingPluginScanFolders()) update.scanFolders.push_back(folder);
  update.databasePath = app.PluginDatabasePath();
  // The main window, the scan log and the quarantine list are looked up when the scan runs, not
  // when the update is put together.
  update.scan = [&app](DatabaseObject& database, const std::wstring& text, const std::vector<std::wstring>& folders) {
    return RunPluginDatabaseScan(database, text, folders, app.GetMainWindow(), app.PluginScanLogPath(),
                                 app.QuarantineListPath());
  };
  // Messages are queued with the application rather than shown from within the update.
  update.showMessage = [&app](const std::wstring& text, bool error) { app.QueueMessage(text, error); };
  return UpdatePluginDatabase(rebuild, update);
}

DeviceMenuServices ProgramDeviceMenuServices(Application& app) {
  DeviceMenuServices s;
  s.confirm = &AskYesNo;
  s.inform = &Inform;
  s.pluginDatabasePath = [&app] { return app.PluginDatabasePath(); };
  s.hasReWireHost = [&app] { return app.GetReWireHost() != nullptr; };
  // Without an audio manager the project's mappings stay as they are.
  s.updateAudioMidiMappings = [&app](LockToken& token, Project& project) {
    AudioManager* audio = app.GetAudioManager();
    if (audio == nullptr) return;
    std::vector<ConfiguredAudioInterface> interfaces;
    // The found list is a temporary that lives until the loop ends, so each configured interface
    // can be moved out of it instead of copied.
    for (FoundAudioInterface& found : FindConfiguredAudioInterfaces(app.Interfaces(), *audio))
      interfaces.push_back(std::move(found.configured));
    UpdateAudioAndMidiMappings(token, project, interfaces, app.Interfaces(), *audio);
  };
  // A null ReWire host is passed on as it is; hasReWireHost lets the menu ask about it beforehand.
  s.updateReWireMappings = [&app](LockToken& token, Project& project, std::wstring& report) {
    return DeviceSetBuilder::UpdateReWireMappings(project, token, app.GetReWireHost(), &report);
  };
  // The program's own database is loaded with both flags off, while loadPluginSetupFrom below
  // loads a file named by the caller with both on.
  s.loadPluginDatabase = [&app](LockToken& token, Project& project) {
    LoadPluginSetup(token, project, app.PluginDatabasePath(), false, false);
  };
  s.buildPluginDatabase = [&app](bool rebuild) { return UpdateProgramPluginDatabase(app, rebuild); };
  s.addTemplateItems = [&app](MenuBuilder& menu, int firstId, int count) {
    AddTemplateMenuItems(app.ProjectTemplates(), menu, firstId, count);
  };
  s.templateName = [&app](int index) {
    const TemplateList& list = app.ProjectTemplates();
    // The negative test has to come before the cast, because -1 would turn into a huge unsigned
    // index. With three names, index 2 gives the last one, while -1 and 3 give an empty string.
    return index >= 0 && std::size_t(index) < list.names.size() ? list.names[std::size_t(index)] : std::wstring();
  };
  s.templatePath = [&app](int index) {
    const TemplateList& list = app.ProjectTemplates();
    if (index < 0 || std::size_t(index) >= list.entries.size()) return std::wstring();
    const std::wstring& entry = list.entries[std::size_t(index)];
    // The list also holds markers that open and close a folder of templates. They take up an index
    // like a template does but have no file, so they answer with an empty path, just as an index
    // out of range does.
    return entry == kTemplateFolderOpen || entry == kTemplateFolderClose ? std::wstring() : entry;
  };
  s.loadPluginSetupFrom = [](LockToken& token, Project& project, const std::wstring& path) {
    LoadPluginSetup(token, project, path, true, true);
  };
  return s;
}
