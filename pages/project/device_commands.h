#pragma once
// The command ids of the device list's context menu and of the Device menu,
// with what decides their greying.

#include <functional>

#include "pages/project/object_command_ids.h"

class MenuBuilder;

namespace device_command {
using namespace object_command;
inline constexpr int kSearchMissingPluginsInFolder = 32824;
inline constexpr int kNewCopy = 32828;
inline constexpr int kNewInstance = 32829;
inline constexpr int kNewMultichannelInsert = 32831;
inline constexpr int kNewMultitimbral = 32832;

inline constexpr int kNewFolder = 32931;
inline constexpr int kNewBusInstance = 32932;
inline constexpr int kUpdateAudioMidi = 32933;
inline constexpr int kUpdateReWire = 32934;
inline constexpr int kLoadDatabase = 32935;
inline constexpr int kBuildDatabase = 32936;
inline constexpr int kUpdateDatabase = 32937;
inline constexpr int kLoadTemplateSetup = 32938;
inline constexpr int kImportPlugin = 32939;
inline constexpr int kImportPluginFolder = 32940;
inline constexpr int kImportHardwareDefinition = 32941;
inline constexpr int kSelectMissing = 32942;
inline constexpr int kSearchMissing = 32943;
// The template entries of "Load Plugin Setup from Template".
inline constexpr int kFirstTemplate = 33456;
inline constexpr int kTemplateCount = 100;
}  // namespace device_command

// What the context menu's greying looks at in the selection.
struct DeviceSelectionFacts {
  int count = 0;
  int missingPlugins = 0;
  int mappings = 0;
  // Plug-in instrument mappings without an instance, and plug-in file
  // mappings with one (or folders whose first mapping is one).
  int multitimbralSources = 0;
  int pluginInstances = 0;
  // Mappings with an instance other than ReWire devices, or folders whose
  // first mapping is one.
  int instanceable = 0;
};

class DatabaseObject;
// Whether "New Instance" can copy the object: a mapping with an index that
// is no ReWire device, or a folder whose first mapping is one.
bool CanMakeNewInstance(const DatabaseObject& object);
// Counts the object into the facts.
void CountDeviceSelection(DeviceSelectionFacts& facts, const DatabaseObject& object);

void BuildDeviceContextMenu(MenuBuilder& menu, const DeviceSelectionFacts& facts);
// What the Device menu's greying looks at.
struct DeviceMenuFacts {
  bool pluginMissing = false;    // a plug-in mapping of the project is missing
  bool databaseMissing = false;  // no plug-in database file to load
  bool reWireHost = false;
};
// The template sub-menu's entries come from addTemplates (none: empty).
void BuildDeviceMenu(MenuBuilder& menu, const DeviceMenuFacts& facts,
                     const std::function<void(MenuBuilder&)>& addTemplates = {});
