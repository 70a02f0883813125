#pragma once
// What the widgets and windows need of the application object. The
// application installs its implementation at start-up; without one, commands
// end unhandled, key hooks do nothing and animations have no heartbeat.

#include <cstdint>
#include <string>

class IniFile;
class Signal;

class WindowApplication {
 public:
  virtual ~WindowApplication() = default;

  // Last stop of every command route.
  virtual bool ExecuteCommand(int /*commandId*/) { return false; }
  // Key hooks, in the order the window layer calls them.
  virtual void OnKeyPreview(int /*virtualKey*/, int /*keyFlags*/) {}
  virtual bool OnUnhandledKeyDown(int /*virtualKey*/, int /*keyFlags*/) { return false; }
  virtual void OnKeyAfter(int /*virtualKey*/, int /*keyFlags*/) {}
  virtual bool OnControlKey(int /*virtualKey*/, int /*keyFlags*/) { return false; }
  // The main window was closed: quits when the application allows it.
  virtual void Quit() {}
  // Activation of the program; `initialised` tells whether start-up is done.
  virtual void OnActivationSeen(bool /*active*/) {}
  virtual bool IsInitialised() const { return true; }
  virtual void OnActivateApp(bool /*active*/) {}
  virtual void OnSystemColorsChanged() {}
  // The highlighted menu command changed (0: none).
  virtual void OnMenuSelect(int /*commandId*/) {}
  // The 25 ms heartbeat: its signal, and the main window's answer to one
  // wake message (by default: posts the tick signal, then delivers the
  // queued signals).
  virtual Signal* TickSignal() { return nullptr; }
  virtual void OnWakeMessage();
  // The text of a dialog control by its id (empty: the control keeps its
  // own).
  virtual std::wstring GetControlText(int /*controlId*/) { return {}; }
  // The caption of a dialog (or of a dialog page's tab) by its resource id
  // (empty: the dialog keeps its own).
  virtual std::wstring GetDialogText(int /*dialogId*/) { return {}; }
  // The menu text of a command, with a tab and its shortcut key when one is
  // assigned (empty: none).
  virtual std::wstring GetMenuText(int /*commandId*/) { return {}; }
  // Files dragged in from the shell: the previous file drag is dropped
  // (count: the new drag's files), each file is offered (its kind, -1 for
  // one the program does not take), then the file drag starts with the
  // allowed effects (1 move, 2 copy, 4 link).
  virtual void OnDropCancelled(int /*count*/) {}
  virtual int OnDragFiles(int /*index*/, const std::wstring& /*path*/) { return -1; }
  virtual void OnDragState(int /*effects*/) {}
  // Emitted whenever the hovered widget changes.
  virtual Signal* HoverSignal() { return nullptr; }
  // Every component's sections of the setup file, around the window layout.
  virtual bool SaveSetup(IniFile& /*setup*/) { return true; }
  virtual bool LoadSetup(IniFile& /*setup*/) { return true; }
  // The millisecond clock animations run on.
  virtual std::uint32_t NowMs();
};

// The installed application, or a do-nothing stand-in (never null).
WindowApplication& CurrentWindowApplication() noexcept;
void SetCurrentWindowApplication(WindowApplication* application) noexcept;
