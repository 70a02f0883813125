#pragma once
// What toolbar elements take from the application, given by the program at
// start-up: the engine link the transport buttons drive, the button
// roundness, a text measurer and what the edit menu reads (the clipboard,
// [Settings] ToolMenus). Anything may be left empty (tests, the
// first moments of the program): the transport buttons then do nothing,
// faces keep the default roundness and texts measure 0 pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Arrangement;
class FileMenuFacts;
class Font;
class ObjectClipboard;
class SurfaceEngineLink;
class Widget;

// The settings the transport buttons' menus show and switch: [Settings]
// AutoPower, [Preferences] StopPlayAtEnd and DisableRecordAtStop,
// [Metronome] RollBack.
enum class TransportSwitch { kAutoPower, kStopPlayAtEnd, kDisableRecordAtStop, kRollBack };

// What the performance and MIDI indicators read of the engine; times of 0
// mean "never".
struct EngineActivity {
  // The real-time audio engine's processing load (0..1) and its last
  // overload (system milliseconds).
  double mixLoad = 0.0;
  std::int64_t mixOverloadMs = 0;
  // The playback engine's render load (0..1) as last measured, when, and
  // its last overload (system milliseconds).
  double fileLoad = 0.0;
  std::int64_t fileLoadMs = 0;
  std::int64_t fileOverloadMs = 0;
  std::int64_t nowMs = 0;
  // The engine clock (microseconds) and the last MIDI input and output on it.
  std::int64_t nowUs = 0;
  std::int64_t midiInputUs = 0;
  std::int64_t midiOutputUs = 0;
};

struct RollBackLength {
  int bars = 0;
  int beats = 0;
};

struct ToolbarServices {
  // The program's engine link (none before the engine starts).
  std::function<SurfaceEngineLink*()> engine;
  // [Appearance] ButtonRoundness, 0..100.
  std::function<int()> buttonRoundness;
  // The pixel width of a text in the application's text font, the font's
  // pixel height and the font itself (none: the system's).
  std::function<int(std::wstring_view)> textWidth;
  std::function<int()> textHeight;
  const Font* textFont = nullptr;
  std::function<bool(TransportSwitch)> transportSwitch;
  std::function<void(TransportSwitch)> flipTransportSwitch;
  // [Metronome] RollBackBars and RollBackBeats.
  std::function<RollBackLength()> rollBack;
  // Whether the interface setup lists no MIDI input, no MIDI output and no
  // audio interface: a powered editor then cannot be heard.
  std::function<bool()> noInterfaces;
  // Runs the preferences at their Play/Record page, or their Metronome page.
  std::function<void(bool metronome)> openPreferences;
  // The application's clipboard (none: empty).
  std::function<const ObjectClipboard*()> clipboard;
  // [Settings] ToolMenus: the edit menu lists the toolbar's tools.
  std::function<bool()> toolMenus;
  // What greys the local menu bar's File menu (none: nothing is open).
  FileMenuFacts* fileMenuFacts = nullptr;
  // Whether a control surface is set up (the View menu offers following it).
  std::function<bool()> controlSurfacePresent;
  // Asks a yes-or-no question over the element's window, a warning; true
  // for Yes (none: No).
  std::function<bool(Widget& owner, const std::wstring& question)> confirm;
  // The engine's loads and MIDI activity; false while no engine runs.
  std::function<bool(EngineActivity&)> engineActivity;
  // Runs the Track Tags dialog of the arrangement over the element's
  // window, tag `startTag` selected first (-1: the first); the caller
  // holds no project lock.
  std::function<void(Widget& owner, Arrangement& arrangement, int startTag)> editTrackTags;
};

void SetToolbarServices(ToolbarServices services);
const ToolbarServices& GetToolbarServices() noexcept;

// The application's metrics as the toolbar uses them: the button size b,
// the spacing unit s = b * 5 / 18, the least toolbar height b + 2s, the
// roundness and a text width.
std::int32_t ToolbarButtonSize();
std::int32_t ToolbarSpacingUnit();
std::int32_t MinToolbarHeight();
std::int32_t ToolbarRoundness();
std::int32_t ToolbarTextWidth(std::wstring_view text);
// 16 pixels when the program gave no height.
std::int32_t ToolbarTextHeight();
