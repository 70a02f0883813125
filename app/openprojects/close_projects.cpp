#include "app/openprojects/close_projects.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "app/openprojects/project_services.h"
#include "core/messages/message_texts.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"

namespace {

constexpr std::size_t kListedSounds = 8;

enum class CloseAnswer { Go, Save, Cancel };

Project* ProjectOf(const ObjectRef& reference) {
  auto* object = static_cast<DatabaseObject*>(reference.Get());
  return object != nullptr && object->GetType() == ObjectType::Project ? static_cast<Project*>(object) : nullptr;
}

std::vector<std::wstring> DirtySoundNames(const Project& project) {
  std::vector<std::wstring> names;
  for (DatabaseObject* o = project.FindFirst(ObjectType::Sound); o != nullptr; o = DatabaseObject::FindNext(&project, o))
    if (o->IsContentDirty()) names.push_back(o->GetName());
  return names;
}

// What to do about the project: the prompt's answer, or the choice made
// without asking. The prompt's text was taken under the lock; the prompt
// itself runs with no hold of it, as every modal dialog does.
CloseAnswer Decide(const ProjectServices& services, const std::wstring& text, bool exiting, bool saveWithoutAsking) {
  if (text.empty()) return CloseAnswer::Go;
  if (saveWithoutAsking) return CloseAnswer::Save;
  if (!services.ask) return CloseAnswer::Cancel;  // nobody to ask: keep the work
  UserPrompt prompt;
  prompt.caption = exiting ? kTextExitTarvik : kTextCloseProject;
  prompt.text = text;
  prompt.buttons = {kPromptYes, kPromptNo, kPromptCancel};
  prompt.defaultButton = kPromptCancel;
  prompt.cancelButton = kPromptCancel;
  const int answer = services.ask(prompt);
  if (answer == kPromptYes) return CloseAnswer::Save;
  if (answer == kPromptCancel) return CloseAnswer::Cancel;
  return CloseAnswer::Go;
}

}  // namespace

std::wstring ClosePromptText(std::wstring_view projectName, bool modified, const std::vector<std::wstring>& dirtySounds) {
  if (dirtySounds.empty()) {
    if (!modified) return {};
    return fmt::format(fmt::runtime(std::wstring_view(kTextAskSaveProject)), projectName);
  }
  std::wstring text = kTextUnsavedObjects;
  if (modified) {
    text += kTextUnsavedProjectHeading;
    text += projectName;
    text += L"\n\n";
  }
  text += dirtySounds.size() == 1 ? kTextUnsavedSoundHeading : kTextUnsavedSoundsHeading;
  for (std::size_t i = 0; i < dirtySounds.size() && i < kListedSounds; ++i) {
    text += dirtySounds[i];
    text += L'\n';
  }
  if (dirtySounds.size() > kListedSounds) {
    text += kTextUnsavedOverflow;
    text += fmt::format(fmt::runtime(std::wstring_view(kTextEditedSoundsTotal)), dirtySounds.size());
  }
  text += L'\n';
  text += kTextAskSaveObjects;
  return text;
}

bool CloseProjectWithPrompt(ObjectRef& project, bool storeDeviceStates, bool close, bool exiting,
                            bool saveWithoutAsking) {
  const ProjectServices& services = CurrentProjectServices();
  std::wstring text;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const Project* shown = ProjectOf(project)) {
      if (storeDeviceStates && services.storeProjectDeviceStates) services.storeProjectDeviceStates(project);
      text = ClosePromptText(shown->GetName(), shown->IsModified(), DirtySoundNames(*shown));
    }
  }
  const CloseAnswer answer = Decide(services, text, exiting, saveWithoutAsking);
  if (answer == CloseAnswer::Cancel) return false;
  if (answer == CloseAnswer::Save) {
    // Without a save there is no way to keep the changes: stay open.
    if (!services.saveProject) return false;
    if (!Succeeded(services.saveProject(project, true))) return false;
  }
  if (close && services.projects != nullptr) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (Project* closing = ProjectOf(project)) services.projects->Close(hold, closing);
  }
  return true;
}

bool CloseAllProjects(bool exiting, bool saveWithoutAsking) {
  const ProjectServices& services = CurrentProjectServices();
  if (services.projects == nullptr) return true;
  if (services.storeAllProjectDeviceStates) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    services.storeAllProjectDeviceStates();
  }
  for (std::size_t i = 0;; ++i) {
    ObjectRef project;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      if (i >= services.projects->Count()) break;
      project.SetTarget(hold, services.projects->Projects()[i]);
    }
    if (!CloseProjectWithPrompt(project, false, false, exiting, saveWithoutAsking)) return false;
  }
  services.projects->CloseAll();
  return true;
}
