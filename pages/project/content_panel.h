#pragma once
// The left panel of a project page: the "Content" menu button above the
// list of the project's folders, arrangements and sounds. Shown with a new
// project, it opens the folders that hold sounds whose files are missing.

#include "pages/project/content_list.h"
#include "pages/project/project_panel.h"

class ContentPanel : public ProjectPanel {
 public:
  static constexpr std::int32_t kElementId = 65605;  // project.contentpanel
  static constexpr std::int32_t kMenuButtonId = 65606;  // project.contentmenu

  explicit ContentPanel(const ProjectPageEnvironment& environment);
  ~ContentPanel() override;

  ContentList& Content() { return static_cast<ContentList&>(List()); }

  void OnShown(bool shown) override;

  void ShowContentMenu();
  void ShowMenu() override { ShowContentMenu(); }
  // New Folder; false for other ids, which the menu routes on to the
  // page's container.
  bool ExecuteContentCommand(int commandId);
};
