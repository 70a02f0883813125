/*
 * Runs an object's properties dialog and supplies the services such dialogs call back into. The
 * edit path resolves the object references and builds the dialog under the shared project lock,
 * releases it, and runs the dialog modally; the surrounding edit call receives that step and a
 * yes/no question as callbacks. The services wrap file pickers, message boxes, arrangement
 * creation and MIDI port lists.
 */
#include "program/application/program_properties_dialogs.h"

#include <windows.h>

#include <memory>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "devices/midi/midi_driver.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/properties/create_properties_dialog.h"
#include "editor/objects/edit_object_properties.h"
#include "editor/tracks/new_arrangement_content.h"
#include "engine/settings/interface_settings.h"
#include "gui/windows/message_dialog.h"
#include "model/objects/database_object.h"

namespace {

// Anything but IDYES counts as no, including a dialog closed without an answer.
bool AskYesNo(WindowBase* owner, const std::wstring& caption, const std::wstring& text) {
  MessageDialog dialog;
  dialog.SetTitle(caption);
  dialog.SetText(text);
  dialog.AddButton(IDYES, true, false);
  dialog.AddButton(IDNO, false, true);
  dialog.SetSystemIcon(IDI_QUESTION);
  return RunModalDialog(dialog, owner) == IDYES;
}

}  // namespace

bool EditPropertiesInProgram(const ObjectRef& root, const ObjectRef& object, WindowBase* owner) {
  // The object passed in is ignored; the reference is resolved again under the lock, and an object
  // that is gone gives false without a dialog. The captures are references to this function's
  // parameters, so the callback must not be kept beyond the call.
  auto runDialog = [&root, &object, owner](DatabaseObject&) {
    std::unique_ptr<PropertyDialog> dialog;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      auto* target = static_cast<DatabaseObject*>(object.Get());
      if (target == nullptr) return false;
      // The target must exist and is passed by reference, but the root may resolve to null and is
      // therefore passed as a pointer. Both casts rely on the references naming database objects.
      dialog = CreatePropertiesDialog(token, static_cast<DatabaseObject*>(root.Get()), *target);
    }
    // The guard's block has ended here, so the project is not locked while the user works in the
    // dialog. A null dialog means the object has none and counts as not confirmed.
    return dialog != nullptr && RunModalDialog(*dialog, owner) == IDOK;
  };
  auto ask = [owner](const std::wstring& caption, const std::wstring& text) { return AskYesNo(owner, caption, text); };
  return EditObjectProperties(object, runDialog, ask);
}

PropertyDialogServices ProgramPropertyDialogServices(const std::function<FileDialogPreset&()>& files,
                                                     const std::function<const InterfaceSettings&()>& interfaces) {
  PropertyDialogServices services;
  // Each picker callback copies the files function, so it stays valid after this call returns, and
  // calls it only when a picker is actually opened.
  services.chooseImage = [files](WindowBase* owner, const std::wstring& start) { return files().LoadImage(owner, start); };
  services.choosePresetFile = [files](WindowBase* owner, bool save, const std::wstring& name, std::int32_t kind) {
    return save ? files().SavePresetFile(owner, name, kind) : files().LoadPresetFile(owner, name, kind);
  };
  services.chooseSoundFile = [files](WindowBase* owner, const std::wstring& title, const std::wstring& start) {
    return files().OpenSound(owner, title, start);
  };
  // Unlike AskYesNo, this question shows the warning icon and gives both button flags to No.
  services.confirm = [](WindowBase* owner, const std::wstring& caption, const std::wstring& text) {
    MessageDialog dialog;
    dialog.SetTitle(caption);
    dialog.SetText(text);
    dialog.AddButton(IDYES, false, false);
    dialog.AddButton(IDNO, true, true);
    dialog.SetSystemIcon(IDI_WARNING);
    return RunModalDialog(dialog, owner) == IDYES;
  };
  services.showError = [](WindowBase* owner, const std::wstring& text) {
    MessageDialog dialog;
    dialog.SetTitle(L"Tarvik");
    dialog.SetText(text);
    dialog.AddButton(IDOK, true, true);
    dialog.SetSystemIcon(IDI_ERROR);
    RunModalDialog(dialog, owner);
  };
  services.allowForeignPath = [](WindowBase* owner, const std::wstring& path) {
    return AskYesNo(owner, L"Tarvik",
                    L"The path '" + path + L"' is on another computer or a device.\n\nDo you want to open it?");
  };
  // Takes no lock of its own: the caller passes the token of the lock it already holds.
  services.makeArrangementTracks = [](LockToken& token, DatabaseObject& project, Arrangement& arrangement,
                                      int audioTracks, int busSends) {
    CreateDefaultArrangementContent(token, project, arrangement, audioTracks, busSends);
  };
  services.choosePluginFile = [files](WindowBase* owner, const std::wstring& title, const std::wstring& start) {
    return files().OpenPlugin(owner, title, start);
  };
  // The settings are fetched on every call and the names copied out, so ports configured later
  // appear the next time a dialog asks. Any direction other than Input lists the outputs.
  services.configuredMidiPorts = [interfaces](MidiDirection direction) {
    std::vector<std::wstring> names;
    const InterfaceSettings& settings = interfaces();
    if (direction == MidiDirection::Input)
      for (const MidiInputEntry& port : settings.midiInputs) names.push_back(port.name);
    else
      for (const MidiOutputEntry& port : settings.midiOutputs) names.push_back(port.name);
    return names;
  };
  services.midiDriver = &SystemMidiDriver();
  return services;
}
