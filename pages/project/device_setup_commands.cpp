// The Device menu's commands that replace parts of the project's device
// set-up, each after its question: the interface mappings, the ReWire
// mappings and the plug-in set-up from the plug-in database.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "model/project/project.h"
#include "pages/project/device_commands.h"
#include "pages/project/device_menu_services.h"
#include "pages/project/device_panel_list.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr wchar_t kUpdateMappingsTitle[] = L"Update Audio and MIDI Mappings";
constexpr wchar_t kUpdateMappingsText[] =
    L"Are you sure you want to update the audio and MIDI mappings?\n\nAny customizations you have made to the "
    L"mappings will be lost.";
constexpr wchar_t kLoadTitle[] = L"Load Plugin Database";
constexpr wchar_t kLoadText[] =
    L"Are you sure you want to replace the plugin setup in this project with the latest plugin database?\n\nAny "
    L"customizations you have made to the plugin setup will be lost.";
constexpr wchar_t kBuildTitle[] = L"Build and Load Plugin Database";
constexpr wchar_t kBuildText[] =
    L"Are you sure you want to build the plugin database and replace the plugin setup in this project?\n\nAny "
    L"customizations you have made to the plugin setup will be lost.";
constexpr wchar_t kUpdateTitle[] = L"Update and Load Plugin Database";
constexpr wchar_t kUpdateText[] =
    L"Are you sure you want to update the plugin database and replace the plugin setup in this project?\n\nAny "
    L"customizations you have made to the plugin setup will be lost.";
constexpr wchar_t kReWireReport[] = L"Imported ReWire devices:\n";
constexpr wchar_t kNoReWireDevices[] = L"Found no new ReWire devices to import.";
constexpr wchar_t kTemplateTitle[] = L"Load Plugin Setup from Template";


}  // namespace

// A path counts as absolute when it starts with a backslash or has a colon anywhere, as in
// "C:\data\x.db" or "\\server\x.db". A bare "x.db" is reported missing without a look at the disk,
// because it would otherwise be resolved against the current directory. An empty path is missing
// too.
bool IsPluginDatabaseMissing(const std::wstring& path) {
  const bool absolute = !path.empty() && (path.front() == L'\\' || path.find(L':') != std::wstring::npos);
  return !absolute || !FileExists(path);
}

const DeviceMenuServices* DevicePanelList::MenuServices() const {
  return env_.services != nullptr ? &env_.services->deviceMenu : nullptr;
}

// Without a service to ask, the answer is no, so a command that replaces part of the set-up does
// nothing when the question cannot be put.
bool DevicePanelList::Confirm(const wchar_t* caption, const wchar_t* text, bool warning) const {
  const DeviceMenuServices* s = MenuServices();
  return s != nullptr && s->confirm && s->confirm(caption, text, warning);
}

void DevicePanelList::ChangeProjectSetup(const std::function<void(LockToken&, Project&)>& change) {
  // Callers pass service functions straight in without testing them; an empty one ends here,
  // before the lock is taken. A list without a project also leaves everything unchanged, and the
  // caller is not told.
  if (!change) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (auto* project = static_cast<Project*>(List().SubjectProject())) change(hold, *project);
}

bool DevicePanelList::ExecuteDeviceSetupCommand(int commandId) {
  // Stands in when there are no services, so s is never null below and each function in it simply
  // tests as empty.
  static const DeviceMenuServices kNone;
  const DeviceMenuServices* s = MenuServices() != nullptr ? MenuServices() : &kNone;
  switch (commandId) {
    case device_command::kUpdateAudioMidi:
      // The question is answered before ChangeProjectSetup takes the exclusive lock, so the
      // project is not held while the user decides. The other commands keep this order.
      if (Confirm(kUpdateMappingsTitle, kUpdateMappingsText, false)) ChangeProjectSetup(s->updateAudioMidiMappings);
      return true;
    case device_command::kUpdateReWire: {
      // True means that the id was recognised, not that anything changed; false would make
      // ShowDeviceMenu route the command on.
      if (!s->updateReWireMappings) return true;
      std::wstring report = kReWireReport;
      std::int32_t imported = 0;
      // The report starts as the heading and is passed by reference for the update to extend. If
      // the list has no project the function is never called, imported stays 0 and the user gets
      // the "no new devices" text. The message is shown after the lock is released.
      ChangeProjectSetup([&](LockToken& token, Project& project) {
        imported = s->updateReWireMappings(token, project, report);
      });
      if (imported == 0) report = kNoReWireDevices;
      if (s->inform) s->inform(report);
      return true;
    }
    case device_command::kLoadDatabase:
      if (Confirm(kLoadTitle, kLoadText, true)) ChangeProjectSetup(s->loadPluginDatabase);
      return true;
    case device_command::kBuildDatabase:
    case device_command::kUpdateDatabase: {
      // Both commands share one path: the flag picks the question and tells the builder whether to
      // build from scratch or update. The build runs without the project lock; only loading its
      // result into the project takes it.
      const bool rebuild = commandId == device_command::kBuildDatabase;
      if (!Confirm(rebuild ? kBuildTitle : kUpdateTitle, rebuild ? kBuildText : kUpdateText, true)) return true;
      // A failed or cancelled build leaves the plug-in set-up as it was.
      if (s->buildPluginDatabase && s->buildPluginDatabase(rebuild)) ChangeProjectSetup(s->loadPluginDatabase);
      return true;
    }
    default:
      return false;
  }
}

DeviceMenuFacts DevicePanelList::MenuFacts() const {
  DeviceMenuFacts facts;
  const DeviceMenuServices* s = MenuServices();
  // With no services, or no way to get the path, the database counts as missing.
  facts.databaseMissing = s == nullptr || !s->pluginDatabasePath || IsPluginDatabaseMissing(s->pluginDatabasePath());
  facts.reWireHost = s != nullptr && s->hasReWireHost && s->hasReWireHost();
  return facts;
}

void DevicePanelList::LoadTemplateSetup(int index) {
  const DeviceMenuServices* s = MenuServices();
  // All three functions are checked before the question, so the user is not asked about a load
  // that could not be carried out.
  if (s == nullptr || !s->templateName || !s->templatePath || !s->loadPluginSetupFrom) return;
  const std::wstring text = fmt::format(
      L"Are you sure you want to load the plugin setup from the '{}' project template?\n\nAny customizations you "
      L"have made to the plugin setup will be lost.",
      s->templateName(index));
  if (!Confirm(kTemplateTitle, text.c_str(), true)) return;
  // The path is fetched only after the user agrees; an empty one ends the command with the
  // project's plug-in set-up untouched.
  const std::wstring path = s->templatePath(index);
  if (path.empty()) return;
  ChangeProjectSetup([&](LockToken& token, Project& project) { s->loadPluginSetupFrom(token, project, path); });
}
