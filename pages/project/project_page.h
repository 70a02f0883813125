#pragma once
// The page of one open project in a project window frame, with its tab. In
// panel mode it shows the header row above the centred panel container; in
// editor mode one embedded editor view over the whole page, through which
// the frame edits an arrangement or a sound of the project. It takes files
// dropped from the shell into its project and runs the project's File menu.
// Once an editor has painted, and after each save while one is shown, it
// puts a picture of the screen into the project image cache for the start
// page, unless the cache already holds one as new as the project's file.
//
// GUI thread only; model reads under the shared project lock.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/dropdown/drop_down_selector.h"
#include "pages/project/device_panel.h"
#include "pages/project/project_page_header.h"
#include "pages/project/project_page_services.h"

class DatabaseObject;
class EditorProfile;
class EditorView;
class MenuBuilder;
class Project;

// Where the header and the panel container lie in panel mode.
struct PanelModeRects {
  Rect header;
  Rect panels;
};
PanelModeRects LayOutPanelMode(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale);

// The drop effect of files dragged from the shell: copy with Ctrl or when
// the source cannot link, else link.
int ShellDropEffect(bool ctrl, int allowedEffects);

class ProjectPage : public DropDownSelector {
 public:
  static constexpr std::int32_t kElementId = 65600;  // project.page

  ProjectPage(Project* project, ProjectPageEnvironment environment);
  ~ProjectPage() override;

  // Switches to editor mode on the object with the profile (none: the one
  // the profile list gives for it); false when the editor already shows it.
  bool OpenEditor(LockToken& token, DatabaseObject* object, EditorProfile* profile);
  // Back to panel mode.
  void CloseEditor();

  // The File menu of the project; false (nothing added) without one.
  bool BuildFileMenu(MenuBuilder& menu);

  Project* GetProject() const;
  EditorView* Editor() const { return editor_.get(); }
  // The editor's object in editor mode, else the project.
  DatabaseObject* ShownObject(const LockToken& token) const;
  ProjectPageHeader& Header() { return header_; }
  DevicePanel& Panels() { return panels_; }
  const ProjectPageEnvironment& Environment() const { return env_; }

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  bool HandleCommand(int commandId) override;
  // The tab flashes while the project reports activity.
  void PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) override;
  // One step of the flash: 100 at the activity, 0 a second later.
  void OnActivity();
  std::int32_t ActivityLevel() const { return activityLevel_; }
  // Stores the screen's picture under the project's file when the file was
  // written after the picture the cache holds (editor mode only).
  void TakeSnapshot();

  // Posted to lay the page out again.
  SignalCallback relayout{this, &RelayoutThunk};
  SignalCallback repaint{this, &RepaintThunk};
  SignalCallback activity{this, &ActivityThunk};
  SignalCallback snapshot{this, &SnapshotThunk};

 private:
  static void RelayoutThunk(void* self) { static_cast<ProjectPage*>(self)->OnResized(); }
  static void RepaintThunk(void* self) { static_cast<ProjectPage*>(self)->InvalidateAll(); }
  static void ActivityThunk(void* self) { static_cast<ProjectPage*>(self)->OnActivity(); }
  static void SnapshotThunk(void* self) { static_cast<ProjectPage*>(self)->TakeSnapshot(); }

  ProjectPageEnvironment env_;
  ProjectPageHeader header_{env_};
  DevicePanel panels_{env_};
  std::unique_ptr<EditorView> editor_;
  ObjectRef project_;
  std::int32_t activityLevel_ = 0;
  // Set when an editor was opened, until the page next paints.
  bool editorOpened_ = false;
  // Gone with the page, for the commands that let messages through.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The nearest project page above the widget (the widget itself excluded);
// none without one.
ProjectPage* FindEnclosingProjectPage(Widget* widget);
// The first child page of the widget that is a project page; none without
// one.
ProjectPage* FindProjectPage(Widget* widget);
