#pragma once
// The page of one open project in a project window frame, with its tab. In
// panel mode it shows the header row above the centred panel container; in
// editor mode one embedded editor view over the whole page, through which
// the frame edits an arrangement or a sound of the project.
//
// GUI thread only; model reads under the shared project lock.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/dropdown/drop_down_selector.h"

class DatabaseObject;
class EditorProfile;
class EditorProfileList;
class EditorView;
class Project;

// The header row of the page: the File, properties and note buttons.
class ProjectPageHeader : public Widget {};

// The panel container below the header.
class DevicePanel : public Widget {};

// What a page reads of the program around it.
struct ProjectPageEnvironment {
  // B and the interface scale k.
  std::function<std::int32_t()> buttonSize;
  std::function<double()> scale;
  // The profiles an editor is opened with (none: the editor picks its own).
  const EditorProfileList* profiles = nullptr;
};

// Where the header and the panel container lie in panel mode.
struct PanelModeRects {
  Rect header;
  Rect panels;
};
PanelModeRects LayOutPanelMode(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale);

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

  Project* GetProject() const;
  EditorView* Editor() const { return editor_.get(); }
  // The editor's object in editor mode, else the project.
  DatabaseObject* ShownObject(const LockToken& token) const;
  ProjectPageHeader& Header() { return header_; }
  DevicePanel& Panels() { return panels_; }

  void OnShown(bool shown) override;
  void OnResized() override;

  // Posted to lay the page out again.
  SignalCallback relayout{this, &RelayoutThunk};

 private:
  static void RelayoutThunk(void* self) { static_cast<ProjectPage*>(self)->OnResized(); }

  ProjectPageEnvironment env_;
  ProjectPageHeader header_;
  DevicePanel panels_;
  std::unique_ptr<EditorView> editor_;
  ObjectRef project_;
};
