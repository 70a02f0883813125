#pragma once
// Menus that list project objects for one track's assignments: each object
// one command item (the i-th object of the list gets first id + i), objects
// in folders grouped into sub-menus named after the folders, long lists
// split into columns.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "gui/geometry/rect.h"
#include "model/objects/object_type.h"

class ButtonControl;
class DatabaseObject;
class DeviceMap;
class MenuBuilder;
class Track;
class WindowBase;

// Which of the rack's selectors a popup is.
// NewEffect lists the effects a new effect track below the track can play.
enum class RackSelector { Input, Device, Parameter, NewEffect };

// A choice from a rack selector popup's list.
struct RackSelectorChoice {
  RackSelector selector;
  ObjectRef& track;  // the popup's track; empty once the track is gone
  int chosen;  // kRackFirstId + the index in ids
  const std::vector<std::int32_t>& ids;  // the object id of each listed item
  bool replace;  // the parameter selector's replace
};

// What the rack's selector popups work on.
struct RackSelectorContext {
  Track* track = nullptr;
  // The window of the anchor rectangle, for a popup without a source button.
  WindowBase* window = nullptr;
  // The track menu's commands, for the chosen ids below the popups' own
  // (unassign, auto-assign); called with no lock held.
  std::function<void(int commandId)> trackMenuCommand;
  // Makes a choice from the popup's list (the editor's rack selector
  // choices); called with no lock held.
  std::function<void(const RackSelectorChoice&)> makeChoice;
};

class ObjectSelectorMenu {
 public:
  static constexpr int kMaxFolderLevels = 31;
  static constexpr int kLongColumn = 48;
  static constexpr int kShortColumn = 32;

  // The text of an object's item; by default its name. The application
  // gives the program name of a plug-in preset and the controller name of
  // a ReWire parameter.
  using DisplayName = std::function<std::wstring(const DatabaseObject&)>;

  // Appends objects[start..] (in project order) as items. The sub-menus are
  // the folders between the deepest folder that holds all of them and each
  // object, at most 31 levels; columns hold 48 items when there are at most
  // 48 objects in all, else 32. A start above 0 begins a new column.
  static void AddObjectItems(MenuBuilder& menu, int firstId, const LockToken& token, DatabaseObject* root,
                             const std::vector<DatabaseObject*>& objects, std::size_t start,
                             const DisplayName& displayName = {});

  // The mappings below the track's project that can feed it (MIDI and
  // audio input maps); the current one checked; with one of its own, a
  // separator and "Unassign: {}"; then "Auto-Assign to Focus Track",
  // checked on the focus track. ids: the object id of each listed item.
  static void AddInputItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                            std::vector<std::int32_t>& ids);
  // The devices a track can play: instruments and mappings without audio
  // output that are no input maps; a bus only when no track up the track's
  // chain of hosts or in the chain below it returns the same bus. The
  // track's device map checked, with a separator and "Unassign: {}".
  static void AddDeviceItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                             std::vector<std::int32_t>& ids);
  // The effects a track can host: mappings with audio output that are no
  // output maps or instruments; a bus (a return) only outside the master
  // chain and when no track up the chain of hosts, in the chain below or,
  // without withCurrent, the track itself sends to the same bus. With
  // withCurrent the track's device map is checked, with "Unassign: {}".
  static void AddEffectItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                             std::vector<std::int32_t>& ids, bool withCurrent);
  // The parameters of the track's device track (the first track up its
  // chain of hosts that is an audio track or has a device map, when that
  // one has a chain host): on an audio track first those of the outermost
  // audio output map's definition when it is another one, then in a new
  // column up to 512 of the device track's own. Checked: the parameters
  // that parameter tracks under the device track carry.
  static void AddParameterItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                std::vector<std::int32_t>& ids);
  // Up to 512 plug-in parameters of the definition of the track's device
  // map; checked those shown in the mixer (mixer) or in the rack. Counts
  // the checked and the other items.
  static void AddEditorParameterItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                      std::vector<std::int32_t>& ids, bool mixer, int& checkedCount,
                                      int& uncheckedCount);
  static constexpr std::size_t kMaxParameterItems = 512;

  // The presets of the definition of the track's device map (a plug-in
  // program or bank preset that holds presets of its own only when it is
  // the current one); the track's preset checked; "Unassign: {}" unless the
  // mapping is a plug-in or ReWire mapping with a negative index; for
  // plug-in and ReWire mappings the preset commands, greyed without a
  // loaded instance.
  static void AddPresetItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                             std::vector<std::int32_t>& ids, bool instanceLoaded);

  // The rack's selector popups, shown below the source button or, without
  // one, beside the anchor rectangle (in the context window's client
  // coordinates). The popup is built under a shared hold of the project
  // lock, runs with no lock held, and its choice is made under the
  // exclusive lock; the caller holds no lock. The result is the chosen
  // command id, 0 when the popup was dismissed (windows tree).
  static int ShowInputSelector(ButtonControl* source, const Rect& anchor, const RackSelectorContext& context);
  // The output maps for a top-level track, the devices for the end of a
  // chain, the effects for a track that hosts one.
  static int ShowDeviceSelector(ButtonControl* source, const Rect& anchor, const RackSelectorContext& context);
  // The parameters of the track's device track; replace is handed on with
  // the choice.
  static int ShowParameterSelector(ButtonControl* source, const Rect& anchor, const RackSelectorContext& context,
                                   bool replace);
  // The effects a new effect track under the track can play.
  static int ShowNewEffectSelector(ButtonControl* source, const Rect& anchor, const RackSelectorContext& context);
  static constexpr int kRackFirstId = 33456;

  // The steps of the popups around a menu runner: builds `menu` for the
  // selector under a shared hold, runs it with no lock held, and hands the
  // choice to the track menu (ids below kRackFirstId) or to the context's
  // choice maker. Returns the chosen id.
  static int RunRackSelector(RackSelector selector, MenuBuilder& menu, const RackSelectorContext& context,
                             bool replace, const std::function<int()>& runMenu);
  // The list of the device selector for the track.
  static void AddRackDeviceItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                 std::vector<std::int32_t>& ids);

  // The audio output maps; the track's device map checked.
  static void AddOutputItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                             std::vector<std::int32_t>& ids);

 private:
  // Lists the maps that pass `keep` and checks `current`; false when the
  // track's project has none.
  static bool AddMapItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                          std::vector<std::int32_t>& ids, const std::function<bool(const DeviceMap&)>& keep,
                          const DatabaseObject* current);
  static void AddUnassignDevice(MenuBuilder& menu, const DatabaseObject* current);
  // Builds and shows a popup below the source button or beside the anchor.
  static int ShowRackSelector(RackSelector selector, ButtonControl* source, const Rect& anchor,
                              const RackSelectorContext& context, bool replace);
};

// "Unassign: {}" with the name.
std::wstring UnassignText(const std::wstring& name);
