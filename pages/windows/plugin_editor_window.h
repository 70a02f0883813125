#pragma once
// The floating window of one hosted plug-in instance (windows tree): the
// plug-in's own editor inside it, or a host-drawn editor in a plug-in
// editor panel. Titled after the plug-in and the track or instance number,
// it keeps its position (and a host-drawn editor's size) in every track
// that plays the instance, passes keys to the plug-in first and then to the
// transport of the editor in front, and lets the track's program preset
// follow the plug-in's program.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/windows/window_base.h"

class EditorView;
class HostedDevice;
class PluginEditorPanel;
class Project;
class Track;

// What the window reaches of the program.
struct PluginEditorEnvironment {
  // The instance that plays a track's device, or none.
  std::function<HostedDevice*(LockToken& token, const Track& track)> findInstance;
  // The editor of the project page in front of the main window, or none.
  std::function<EditorView*()> keyTarget;
  // The appearance signal a host-drawn editor follows (may be null).
  Signal* appearanceChanged = nullptr;
};

class PluginEditorWindow : public WindowBase {
 public:
  static constexpr const char* kTypeName = "Plugin";

  // For the track's instance (none: an empty, untitled and inert window);
  // builtIn: a host-drawn editor instead of the plug-in's own. The caller
  // holds the project lock.
  PluginEditorWindow(WindowClassRecord* cls, LockToken& token, Track& track, HostedDevice* instance, bool builtIn,
                     const PluginEditorEnvironment& environment);
  ~PluginEditorWindow() override;

  // Opens or closes the editor of the track's instance: makes its window
  // when there is none, places it from the track and shows or hides it.
  static void ShowFor(WindowClassRecord* cls, LockToken& token, Track& track, HostedDevice& instance, bool show,
                      bool builtIn, const PluginEditorEnvironment& environment);
  // The instance forgets its window, which goes.
  static void DestroyFor(HostedDevice& instance);
  // Stores the placement of every shown editor window of the type whose
  // track belongs to the project (every one when null); takes the lock
  // itself.
  static void StoreAllPlacements(WindowClassRecord* type, const Project* project);

  bool Show() override;
  bool Hide() override;
  void OnShown(bool shown) override;
  void OnResized() override;
  bool OnKey(int virtualKey, int keyFlags) override;

  void UpdateTitle();
  // The window's position, and a host-drawn editor's size with the
  // plug-in's id, into the tracks that use the instance (exclusive lock
  // taken).
  void StorePlacement();
  void FollowProgram();

  const std::wstring& Title() const { return title_; }
  bool IsBuiltIn() const { return builtIn_; }
  HostedDevice* Instance() const;
  Track* EditedTrack() const;
  PluginEditorPanel* Content() const { return content_.get(); }

 private:
  static void ProgramThunk(void* self) { static_cast<PluginEditorWindow*>(self)->FollowProgram(); }
  static void TitleThunk(void* self) { static_cast<PluginEditorWindow*>(self)->UpdateTitle(); }

  // The instance number of the track's mapping (below 0: an insert).
  std::int32_t InstanceNumber(const Track& track) const;
  bool StoreInto(LockToken& token, Track& track, const Rect& frame);
  void SetWindowTitle(const std::wstring& title);

  PluginEditorEnvironment env_;
  bool builtIn_;
  std::unique_ptr<PluginEditorPanel> content_;
  ObjectRef instance_;
  ObjectRef arrangement_;
  ObjectRef track_;
  std::wstring pluginName_;
  std::wstring title_;
  SignalCallback program_{this, &ProgramThunk};
  SignalCallback titleCallback_{this, &TitleThunk};
};
