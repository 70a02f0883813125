#pragma once
// The panel of a project page whose project was never saved: the title
// "New Project" over a vertically scrolling pane with the new project form.

#include "core/signals/signal.h"
#include "gui/controls/text_label.h"
#include "gui/scrolling/scroll_pane.h"
#include "pages/project/new_project_form.h"

struct ProjectPageEnvironment;

class NewProjectPanel : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65613;  // newproject.panel

  explicit NewProjectPanel(const ProjectPageEnvironment& environment);
  ~NewProjectPanel() override;

  NewProjectForm& Form() { return form_; }
  ScrollPane& Pane() { return pane_; }
  TextLabel& Title() { return title_; }

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;

  SignalCallback relayout{this, &RelayoutThunk};

 private:
  static void RelayoutThunk(void* self) { static_cast<NewProjectPanel*>(self)->OnResized(); }

  const ProjectPageEnvironment& env_;
  TextLabel title_;
  ScrollPane pane_;
  NewProjectForm form_;
};
