#pragma once
// Project Properties (windows tree): the project's name, which is its file
// name once it has been saved and is then read-only, its file path, and
// the wallpaper images of the project window and of the track timeline
// with the timeline image's opacity and dye. Image paths below the
// project folder show relative to it; OK stores them absolute. "..."
// picks an image; a start path that reaches another machine or a device
// is opened only when the user allows it.

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/static_text_control.h"

class Project;

class ProjectPropertiesDialog : public PropertyDialog, public ClassPosition<ProjectPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1009;
  static constexpr int kNameLabelId = 2580;
  static constexpr int kNameId = 2581;
  static constexpr int kFilePathId = 2582;
  static constexpr int kChooseWindowImageId = 2583;
  static constexpr int kWindowImageId = 2584;
  static constexpr int kChooseTimelineImageId = 2585;
  static constexpr int kDyeId = 2586;
  static constexpr int kTimelineImageId = 2587;
  static constexpr int kOpacityId = 2588;

  explicit ProjectPropertiesDialog(Project& project);
  ~ProjectPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  Project* EditedProject() const;
  std::wstring ProjectFolder() const;
  void ChooseImage(EditControl& field);

  ObjectRef project_;
  StaticTextControl nameLabel_;
  EditControl name_;
  EditControl filePath_;
  EditControl windowImage_;
  EditControl timelineImage_;
  EditControl opacity_;
  CheckBoxControl dye_;
  bool saved_ = false;
};
