#pragma once
// The header row of a project page in panel mode: the File menu button, the
// project properties button and the note button. Clicks act on the nearest
// project page above it.

#include <cstdint>

#include "gui/controls/button_control.h"

struct ProjectPageEnvironment;

// Faces and widget rectangles of the three buttons.
struct ProjectPageHeaderPlan {
  Rect fileFace, fileBound;
  Rect propertiesFace, propertiesBound;
  Rect noteFace, noteBound;
  std::int32_t firstSeparatorX = 0;
  std::int32_t secondSeparatorX = 0;
};
ProjectPageHeaderPlan PlanProjectPageHeader(std::int32_t buttonSize, std::int32_t fileLabelWidth,
                                            std::int32_t textPadding);

class ProjectPageHeader : public Widget {
 public:
  static constexpr std::int32_t kFileMenuId = 65601;     // project.filemenu
  static constexpr std::int32_t kPropertiesId = 65603;   // project.pageproperties
  static constexpr std::int32_t kStickieNoteId = 65604;  // project.pagestickienote

  explicit ProjectPageHeader(const ProjectPageEnvironment& environment);
  ~ProjectPageHeader() override;

  // Shows the File menu below its button and runs the chosen command.
  void ShowMenu(std::int32_t menuId);

  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& FileButton() { return file_; }
  ButtonControl& PropertiesButton() { return properties_; }
  ButtonControl& NoteButton() { return note_; }

 private:
  const ProjectPageEnvironment& env_;
  ButtonControl file_;
  ButtonControl properties_;
  ButtonControl note_;
  ProjectPageHeaderPlan plan_;
};
