#pragma once
// What the Preferences dialog edits, apart from its controls: every value
// of its seven pages as the program keeps it, the choices of its drop-down
// lists, the metronome's MIDI interface list, the rules that turn what the
// fields hold into stored values, and the plan of one apply (the new
// values and the restart notices to queue).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/engine_preferences.h"
#include "engine/settings/metronome_settings.h"

inline constexpr int kPluginScanFolderCount = 4;

// The values start empty: the dialog reads them from their owners.
struct PreferencesValues {
  // Projects
  std::wstring projectRoot;
  std::wstring projectTemplateRoot;
  std::wstring trackTemplateRoot;
  std::wstring wallpaperFile;
  std::int32_t recentMaxCount = 0;
  // Engine, Play/Record and the engine's share of Plugins
  EnginePreferences engine;
  bool releaseDrivers = false;
  std::int32_t cacheMaxMemMB = 0;
  std::wstring cachePath;
  // Metronome
  MetronomeSettings metronome;
  // Plugins
  bool reWire = false;
  bool jBridge = false;
  std::array<std::wstring, kPluginScanFolderCount> pluginScanPaths;
  bool pluginAutoSearch = false;
  std::int32_t pluginKnobMode = 0;
  // Editors
  bool autoPower = false;
  bool animations = false;
  bool toolMenus = false;
  std::int32_t dragScrollWidth = 0;
  std::int32_t dragScrollPixPerSec = 0;
  std::int32_t undoLevels = 0;
  // Appearance
  std::int32_t buttonSize = 0;
  std::int32_t scrollbarSize = 0;
  std::wstring fontName;
  std::int32_t fontScale = 0;
  std::int32_t buttonRoundness = 0;
  std::int32_t sliderKnobRoundness = 0;
  bool sliderKnobGlass = false;
  std::wstring textureFile;
  bool textureDye = false;
  std::wstring guideFile;

  friend bool operator==(const PreferencesValues&, const PreferencesValues&) = default;
};

// One item of a drop-down list and the stored value it stands for.
struct PreferenceChoice {
  std::wstring_view text;
  std::int32_t value;
};

extern const std::vector<PreferenceChoice> kEngineBitDepthChoices;    // EnginePreferences::engineSampleFormat
extern const std::vector<PreferenceChoice> kNewSoundFormatChoices;    // EnginePreferences::SoundFileFormat
extern const std::vector<PreferenceChoice> kNewSoundBitDepthChoices;
extern const std::vector<PreferenceChoice> kOfflineBufferChoices;
extern const std::vector<PreferenceChoice> kCompConversionChoices;    // EnginePreferences::CompConversion
extern const std::vector<PreferenceChoice> kKnobModeChoices;

// The item holding the value, else 0.
int ChoiceIndexOf(const std::vector<PreferenceChoice>& choices, std::int32_t value);
// The value of the item. The item after the list's own stands for the
// stored value none of them holds (kept); any other item out of range
// counts as the first.
std::int32_t ChoiceValueAt(const std::vector<PreferenceChoice>& choices, int index, std::int32_t kept);

// What a drop-down list shows for a stored value: its items, and one more
// at the end, named keptText, when none of them holds the value, so that
// an unchanged list keeps it.
struct ChoiceListItems {
  std::vector<std::wstring> texts;
  int selected = 0;
};
ChoiceListItems ListChoices(const std::vector<PreferenceChoice>& choices, std::int32_t value,
                            const std::wstring& keptText);
// The names of stored values the lists lack: "8-bit" (a negative depth
// "... floating-point"), "1024 samples".
std::wstring BitDepthText(std::int32_t depth);
std::wstring SampleCountText(std::int32_t frames);

// Rounded down to a multiple of 16; 4096 and more give 4096, less than 16 gives 0.
std::int32_t RoundOfflineBufferSize(std::int64_t frames);
std::int32_t ClampTakeCount(double count);
// Decibels as hundredths, rounded to the nearest, held to the metronome's range.
std::int32_t MetronomeGainHundredths(double decibels);
// Decibels rounded to hundredths and held to -48..12.
double RoundMetronomeGain(double decibels);
// "C3" for 60, "C-2" for 0; a typed name back as a note held to 0..127.
std::wstring MetronomeKeyName(std::int32_t note);
std::int32_t MetronomeKeyFromName(const std::wstring& text);

// The metronome's MIDI interface list: "<Any available interface>", then
// the configured output interfaces whose device is present, each item
// keeping the name of its interface; a stored interface that is not
// present gets an "Unavailable" item right after the first.
struct MetronomeInterfaceItems {
  std::vector<std::wstring> texts;
  std::vector<std::wstring> names;  // the interface behind each item; empty for "any"
  int selected = 0;
  int fixedCount = 1;
};
MetronomeInterfaceItems ListMetronomeInterfaces(const std::vector<std::wstring>& interfaces,
                                                const std::vector<std::wstring>& presentDevices,
                                                const std::wstring& chosen);
// The interface name the selected item stands for: empty for "any" or no
// selection, the current name for the unavailable item.
std::wstring ChosenMetronomeInterface(const MetronomeInterfaceItems& items, int selected, const std::wstring& current);

// Plug-in multiprocessing is offered only with more than one processor in
// the process's affinity mask (nothing: the mask could not be read).
bool MultiprocessingOffered(std::optional<std::uint64_t> affinityMask);

// The bridge check box: its caption and whether it can be changed.
struct BridgeCheckBox {
  std::wstring caption;
  bool enabled = false;
};
BridgeCheckBox DescribeBridgeCheckBox(const std::wstring& caption, bool detected, bool windows64);

// A path field's warning: an empty path is fine unless the field needs one;
// any other path must be absolute and present.
bool PathFieldWarns(const std::wstring& path, bool emptyWarns, bool exists);
bool IsAbsoluteSetupPath(const std::wstring& path);

// The page a new dialog shows: a start page asked for, else the first page
// with a folder warning; -1 leaves the tab where it is.
enum class PreferencesStart { kDefault, kPlayRecord, kMetronome, kPlugins };
int PreferencesStartPage(PreferencesStart start, int problemPage);

// What the fields hold, as read from the controls.
struct PreferencesFields {
  PreferencesValues values;    // checks, paths and numbers already in place
  int engineBitDepthItem = 0;  // items of the drop-down lists
  int newSoundFormatItem = 0;
  int newSoundBitDepthItem = 0;
  int offlineBufferItem = 0;
  int compConversionItem = 0;
  int knobModeItem = 0;
  int metronomeInterfaceItem = 0;
  double takeCount = 0;
  double midiChannel = 0;  // shown from 1
  double audioChannel = 0;
  double velocityBar = 0, velocityBeat = 0;
  double gainBar = 0, gainBeat = 0;  // decibels
  double rollBackBars = 0, rollBackBeats = 0;
  std::wstring keyBar, keyBeat;
  bool bridgeEnabled = false;  // the bridge check box could be changed
};

struct PreferencesPlan {
  PreferencesValues values;
  // Whether the plug-in bridge is used from now on (only when the check box
  // was enabled and its state changed).
  std::optional<bool> bridgeUse;
  // The restart notices as one message; empty when none.
  std::wstring notices;
};

inline constexpr std::wstring_view kReWireRestartNotice =
    L"The ReWire option change will take effect the next time Tarvik is started.";
inline constexpr std::wstring_view kGuideRestartNotice =
    L"The guide file change will take effect the next time Tarvik is started.";

PreferencesPlan PlanPreferencesApply(const PreferencesFields& fields, const PreferencesValues& current,
                                     const MetronomeInterfaceItems& interfaces, bool bridgeDetected, bool windows64);
