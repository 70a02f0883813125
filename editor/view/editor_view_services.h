#pragma once
// What the editor views use of the application, given to them by the
// program at start-up: the editor profiles, the settings they read, the
// application's signals and the transport's and engine's answers about
// playing objects. Everything may be left empty (tests, the first moments
// of the program): a view then works without it.

#include <cstdint>
#include <functional>

class DatabaseObject;
class EditorProfileList;
class Font;
class Sequence;
class Signal;
class Widget;

struct EditorViewServices {
  EditorProfileList* profiles = nullptr;
  // [Appearance] ScrollbarSize (0: the system's size).
  std::function<int()> scrollbarSizeSetting;
  // The system's scroll-bar size.
  std::function<int()> systemScrollbarSize;
  // [Settings] AutoPower and LinkEditAndPlayCursor.
  std::function<bool()> autoPower;
  std::function<bool()> linkEditAndPlayCursor;
  // Whether the widget lies in the program's main window.
  std::function<bool(const Widget&)> inMainWindow;
  // The side panel the program window page around the widget shows (none
  // while it shows none): Tab past an editor's last region goes there.
  std::function<Widget*(const Widget&)> shownSidePanel;
  // The application's normal font (none: the system's).
  const Font* normalFont = nullptr;
  // Makes the object the engine's play target unless it already is.
  std::function<void(DatabaseObject*)> selectPlayTarget;

  // Whether an object plays, and its play position in its own units while
  // it does.
  std::function<bool(const Sequence&)> isPlaying;
  std::function<std::int64_t(const Sequence&)> playPosition;
  // The playback engine's current object (punch ranges show only there).
  std::function<const Sequence*()> engineObject;
  // The object the engine records into (none while Record is off).
  std::function<const Sequence*()> recordingObject;

  // The application's appearance change and its periodic timer; the
  // engine's state and punch-state signals.
  Signal* appearanceChanged = nullptr;
  Signal* periodicTimer = nullptr;
  Signal* engineStateChanged = nullptr;
  Signal* enginePunchChanged = nullptr;
};

void SetEditorViewServices(EditorViewServices services);
const EditorViewServices& GetEditorViewServices() noexcept;
