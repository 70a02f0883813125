/*
 * Moves a project's settings between the Project object and the dialog's controls. Load fills the
 * fields and notes whether the project has a file path yet; Store relies on that note to decide
 * whether the name may change. The image pickers alter only the text of a field, so a picked image
 * reaches the project when Store runs. The frame in PropertyDialog calls Load and Store with the
 * project lock held, whereas ChooseImage has to take it itself.
 */
#include "dialogs/properties/project_properties_dialog.h"

#include <windows.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/property_fields.h"
#include "model/project/project.h"
#include "storage/projectfile/sound_path_policy.h"

namespace {

constexpr int kOpacityMaximum = 100;

bool ReachesForeignPlace(const std::wstring& path) { return !NetworkHostOf(path).empty() || HasDevicePrefix(path); }

}  // namespace

ProjectPropertiesDialog::ProjectPropertiesDialog(Project& project) : PropertyDialog(kResourceId, position) {
  project_.Set(&project);
  nameLabel_.Bind(*this, kNameLabelId, 0);
  name_.Bind(*this, kNameId, 0);
  filePath_.Bind(*this, kFilePathId, 0);
  windowImage_.Bind(*this, kWindowImageId, 0);
  timelineImage_.Bind(*this, kTimelineImageId, 0);
  opacity_.Bind(*this, kOpacityId, kControlNumeric | kControlBuddy);
  // Store narrows this value to eight bits, which 0 to 100 fits.
  opacity_.SetRange(0, kOpacityMaximum);
  dye_.Bind(*this, kDyeId, 0);
}

ProjectPropertiesDialog::~ProjectPropertiesDialog() { project_.Reset(); }

Project* ProjectPropertiesDialog::EditedProject() const { return static_cast<Project*>(project_.Get()); }

std::wstring ProjectPropertiesDialog::ProjectFolder() const {
  const Project* project = EditedProject();
  return project != nullptr ? project->GetFolderPath() : std::wstring();
}

void ProjectPropertiesDialog::Load(LockToken& /*token*/) {
  const Project* project = EditedProject();
  if (project == nullptr) return;
  WriteNameField(name_, project->GetName());
  // An empty file path means never saved; Store reads the flag again instead of asking the
  // project.
  saved_ = !project->GetFilePath().empty();
  if (saved_) {
    nameLabel_.SetText(L"Project name (same as filename):");
    WriteFieldText(filePath_, project->GetFilePath());
  } else {
    nameLabel_.SetText(L"Project &name (used as filename when the project is saved):");
    WriteFieldText(filePath_, GetText(text_id::text_option_notsaved));
  }
  SetFieldEditable(name_, !saved_);
  const std::wstring& folder = project->GetFolderPath();
  WriteFieldText(windowImage_, MakeRelativePath(folder, project->GetWindowImagePath()));
  WriteFieldText(timelineImage_, MakeRelativePath(folder, project->GetTimelineImagePath()));
  opacity_.SetValue(project->GetTimelineImageOpacity());
  dye_.SetChecked(project->TintsTimelineImage());
}

void ProjectPropertiesDialog::Store(LockToken& token) {
  Project* project = EditedProject();
  if (project == nullptr) return;
  if (!saved_) project->SetName(token, name_.GetText());
  const std::wstring folder = project->GetFolderPath();
  project->SetWindowImage(token, MakeAbsolutePath(folder, windowImage_.GetText()));
  project->SetTimelineImage(token, MakeAbsolutePath(folder, timelineImage_.GetText()),
                            static_cast<std::uint8_t>(opacity_.GetValue()), dye_.IsChecked());
}

void ProjectPropertiesDialog::ChooseImage(EditControl& field) {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  if (!services.chooseImage) return;
  std::wstring folder;
  {
    // The folder is copied out under a short lock that ends with this block. The question and the
    // picker below wait for the user, and a lock held that long would keep out whoever needs the
    // exclusive one.
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    folder = ProjectFolder();
  }
  std::wstring start = MakeAbsolutePath(folder, field.GetText());
  // With no allowForeignPath function set, the answer counts as no. A refusal only empties the
  // start path; the picker still opens.
  if (ReachesForeignPlace(start) && !(services.allowForeignPath && services.allowForeignPath(this, start)))
    start.clear();
  const std::optional<std::wstring> chosen = services.chooseImage(this, start);
  if (!chosen) return;
  WriteFieldText(field, MakeRelativePath(folder, *chosen));
}

void ProjectPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& /*event*/) {
  if (controlId == kChooseWindowImageId) ChooseImage(windowImage_);
  if (controlId == kChooseTimelineImageId) ChooseImage(timelineImage_);
}
