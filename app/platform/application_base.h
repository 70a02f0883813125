#pragma once
// The framework base of the program's application object: the version
// information, the program and application-data folders, the wait cursor,
// the GUI thread's heartbeat and the hooks through which the window layer
// asks the application about keys, texts, drag and drop and closing.
//
// It is the application the window layer asks (its hooks are the window
// layer's), joined in two more places: the main window hands its handle to
// SetMainWindow once it exists, and its window procedure answers WM_APP
// with OnWakeMessage.

#include <atomic>
#include <memory>
#include <string>

#include "app/platform/program_version_info.h"
#include "app/platform/wait_cursor.h"
#include "app/platform/wake_heartbeat.h"
#include "core/signals/signal.h"
#include "core/system/system_info.h"
#include "gui/widgets/window_application.h"

class IniFile;
class Timer;

class ApplicationBase : public WindowApplication {
 public:
  ApplicationBase(std::wstring_view makerFolder, std::wstring_view productFolder);
  ~ApplicationBase() override;
  ApplicationBase(const ApplicationBase&) = delete;
  ApplicationBase& operator=(const ApplicationBase&) = delete;

  virtual bool Init() = 0;
  virtual void Exit() = 0;
  bool LoadSetup(IniFile& setup) override { return true; }
  bool SaveSetup(IniFile& setup) override { return true; }
  void OnActivateApp(bool active) override {}
  void OnSystemColorsChanged() override {}
  void OnKeyPreview(int key, int flags) override {}
  bool OnUnhandledKeyDown(int key, int flags) override { return false; }
  void OnKeyAfter(int key, int flags) override {}
  bool OnControlKey(int key, int flags) override { return false; }
  bool ExecuteCommand(int command) override { return false; }
  std::wstring GetDialogText(int dialogId) override { return {}; }
  std::wstring GetControlText(int controlId) override { return {}; }
  std::wstring GetMenuText(int commandId) override { return {}; }
  void OnDropCancelled(int count) override {}
  // The kind of a dragged file, -1 for one the program does not take.
  int OnDragFiles(int index, const std::wstring& path) override { return -1; }
  void OnDragState(int effects) override {}
  virtual bool QueryClose(int flag) { return true; }

  // Starts the heartbeat (at the end of start-up, on the GUI thread).
  void StartWakeTimer();
  // Stops it again (among the first steps of the application's exit).
  void StopWakeTimer();
  // The heartbeat's target; null while there is no main window.
  void SetMainWindow(void* window) noexcept { heartbeat_.SetMainWindow(window); }
  // The main window's answer to WM_APP: posts the tick signal, delivers the
  // queued signals, then lets the next tick post again.
  void OnWakeMessage() override;
  // When QueryClose allows it: sets quitting and posts the quit message
  // with exit code 0.
  void Quit() override;

  void BeginWaitCursor() { waitCursor_.Begin(); }
  void EndWaitCursor() { waitCursor_.End(); }
  WaitCursor& WaitCursorState() { return waitCursor_; }

  const ProgramVersionInfo& Version() const { return version_; }
  const std::wstring& ProgramFolder() const { return programFolder_; }
  const std::wstring& ApplicationDataFolder() const { return applicationDataFolder_; }
  bool IsQuitting() const noexcept { return quitting_.load(); }
  const WakeHeartbeat& Heartbeat() const { return heartbeat_; }
  // Posted on every heartbeat message; views that refresh periodically
  // listen to it.
  Signal* TickSignal() override { return &tickSignal_; }
  // Emitted by the application for its own listeners.
  Signal& FirstAppSignal() { return firstAppSignal_; }
  Signal& SecondAppSignal() { return secondAppSignal_; }

  // What the user points at: the highlighted command of an open menu (0:
  // none) with the signal emitted when it changes, and the signal emitted
  // when the widget under the mouse pointer changes.
  void OnMenuSelect(int commandId) override;
  int HighlightedMenuCommand() const noexcept { return highlightedMenuCommand_; }
  Signal& MenuSelectSignal() { return menuSelectSignal_; }
  Signal* HoverSignal() override { return &hoverSignal_; }

 private:
  static void OnWakeTick(void* owner);

  SystemInfo systemInfo_;
  ProgramVersionInfo version_;
  std::wstring programFolder_;
  std::wstring applicationDataFolder_;
  WaitCursor waitCursor_;
  std::unique_ptr<WakeMessageQueue> wakeMessages_;
  WakeHeartbeat heartbeat_;
  std::unique_ptr<Timer> wakeTimer_;
  std::atomic<bool> quitting_{false};
  SignalCallback wakeCallback_;
  Signal tickSignal_;
  Signal firstAppSignal_;
  Signal secondAppSignal_;
  int highlightedMenuCommand_ = 0;
  Signal menuSelectSignal_;
  Signal hoverSignal_;
};

// The living application object, or null.
ApplicationBase* CurrentApplication() noexcept;

// Opens a wait for its lifetime.
class ScopedWaitCursor {
 public:
  explicit ScopedWaitCursor(ApplicationBase& application) : application_(application) { application_.BeginWaitCursor(); }
  ~ScopedWaitCursor() { application_.EndWaitCursor(); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  ApplicationBase& application_;
};
