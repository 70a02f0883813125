/*
 * Finds the definition that receives a track's new MIDI parameters and builds the nested menu
 * offering them. One walk of the definition's tree gathers the kinds and controllers present, and
 * the items are then checked against those sets. NewMidiParameterDefinition may return null while
 * the menu function takes a reference, so the caller tests the result in between.
 */
#include "editor/menus/new_midi_parameter_menu.h"

#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "gui/windows/menu_builder.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"

namespace {

// The MIDI kinds the definition's parameters carry, and the controller
// numbers of its control change parameters.
struct HeldKinds {
  std::set<std::uint8_t> statuses;
  std::set<std::uint8_t> controllers;
};

// The walk covers the whole subtree, so parameters at any depth count. Controller numbers are
// taken from control change parameters only, so that the number of another kind greys no
// controller item.
HeldKinds KindsOf(const DeviceDefinition& definition) {
  HeldKinds held;
  const DatabaseObject* root = &definition;
  for (const DatabaseObject* o = root; o != nullptr; o = DatabaseObject::NextInPreOrder(root, o)) {
    if (o->GetType() != ObjectType::Parameter) continue;
    const auto& parameter = static_cast<const Parameter&>(*o);
    held.statuses.insert(parameter.GetKind());
    if (parameter.GetKind() == parameter_kind::kControlChange) held.controllers.insert(parameter.GetControllerNumber());
  }
  return held;
}

std::wstring ControllerItemText(int number) {
  const std::wstring& cc = GetText(text_id::text_param_cc);
  // Controller names have consecutive text ids, so the number is added to the first. With "CC" as
  // the prefix and "Volume" as the name, 7 gives "CC 07: Volume", or just "CC 07" when the name is
  // empty.
  const std::wstring& name = GetText(text_id::text_param_cc0 + std::uint32_t(number));
  if (name.empty()) return fmt::format(L"{} {:02d}", cc, number);
  return fmt::format(L"{} {:02d}: {}", cc, number, name);
}

}  // namespace

// The first mapping met decides: if it fails the test the search ends with null and does not go on
// to the next host.
DeviceDefinition* NewMidiParameterDefinition(const Track& track) {
  for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
    const auto* map = static_cast<const DeviceMap*>(t->GetDeviceMap());
    if (map == nullptr) continue;
    if (!map->HasMidiOutput() && !map->IsPluginOrReWire()) return nullptr;
    return map->GetDeviceDefinition();
  }
  return nullptr;
}

void AddNewMidiParameterMenu(MenuBuilder& menu, const LockToken& /*token*/, const DeviceDefinition& definition) {
  using namespace new_midi_parameter;
  const HeldKinds held = KindsOf(definition);
  menu.BeginSubMenuText(L"New MIDI Parameter");
  const std::pair<int, std::uint8_t> messages[] = {{kPitchBend, parameter_kind::kPitchBend},
                                                   {kChannelPressure, parameter_kind::kChannelPressure},
                                                   {kPolyPressure, parameter_kind::kPolyPressure},
                                                   {kProgramChange, parameter_kind::kProgramChange}};
  for (const auto& [id, status] : messages) {
    menu.AddItem(id);
    if (held.statuses.count(status) != 0) menu.EnableItem(id, false);
  }
  const std::wstring& cc = GetText(text_id::text_param_cc);
  // Both bounds are inclusive, giving 32 + 32 + 32 + 24 = 120 items, which must agree with
  // kControllers. Their ids run from 33048 to 33167; controller 64 is 33112.
  const int ranges[][2] = {{0, 31}, {32, 63}, {64, 95}, {96, 119}};
  for (const auto& range : ranges) {
    menu.BeginSubMenuText(fmt::format(L"{} {:02d}-{}", cc, range[0], range[1]));
    for (int i = range[0]; i <= range[1]; ++i) {
      menu.AddItemLiteral(kFirstController + i, ControllerItemText(i));
      if (held.controllers.count(std::uint8_t(i)) != 0) menu.EnableItem(kFirstController + i, false);
    }
    menu.EndSubMenu();
  }
  // SysEx is not checked against the held kinds, so it stays available when the definition already
  // has such a parameter.
  menu.AddItem(kSysEx);
  menu.EndSubMenu();
}
