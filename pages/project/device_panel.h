#pragma once
// The container in the middle of a project page in panel mode: the New
// project panel while the page's project was never saved, centred, with a
// shadow around it. Once the project has a file the container shows the
// project's content and device lists side by side in its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/widgets/widget.h"

class ContentPanel;
class DatabaseObject;
class DevicePanelList;
class NewProjectPanel;
struct ProjectPageEnvironment;

// Where the panels go in a container of the size.
struct DevicePanelPlan {
  Rect newProject;
  Rect content;
  Rect devices;
};
DevicePanelPlan PlanDevicePanel(std::int32_t width, std::int32_t height, std::int32_t buttonSize, double scale);

class DevicePanel : public Widget {
 public:
  explicit DevicePanel(const ProjectPageEnvironment& environment);
  ~DevicePanel() override;

  // Shows the panels the page's project asks for now.
  void Rebuild();
  NewProjectPanel* NewProject() const { return newProject_.get(); }
  ContentPanel* Content() const { return content_.get(); }
  DevicePanelList* Devices() const { return devices_.get(); }

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  // The menu buttons' ids, and the Content and Device menus' commands
  // that add to the project: New Arrangement, New Sound (each named in its
  // dialog, then shown in the frame's editor), Import Media and Import
  // Plugin. They do nothing while the New project panel is shown.
  bool HandleCommand(int commandId) override;
  // Tab moves the keyboard focus between the two lists.
  bool OnKey(int virtualKey, int keyFlags) override;

  SignalCallback rebuild{this, &RebuildThunk};

 private:
  static void RebuildThunk(void* self) { static_cast<DevicePanel*>(self)->Rebuild(); }
  void AddAndShow(DatabaseObject* (*make)(LockToken& token));
  // The files the chooser gives (none: cancelled) imported into the page's
  // project.
  using FileChooser = std::function<std::vector<std::wstring>()>;
  using FileImporter = std::function<void(const std::vector<std::wstring>&, const ObjectRef&)>;
  void ImportChosenFiles(const FileChooser& choose, const FileImporter& import);
  // The plug-ins of a folder the user picks, scanned into the page's
  // project; nothing when the folder dialog is cancelled.
  void ImportPluginFolder();
  // A watched reference to the page's project (empty without one).
  void TakePageProject(ObjectRef& project);

  const ProjectPageEnvironment& env_;
  std::unique_ptr<NewProjectPanel> newProject_;
  std::unique_ptr<ContentPanel> content_;
  std::unique_ptr<DevicePanelList> devices_;
};
