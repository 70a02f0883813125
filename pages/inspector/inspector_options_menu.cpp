/*
 * Drives the inspector's options menu from constant tables that pair a command with the setting it
 * changes. Building walks the tables to add items and set their check marks; applying a command
 * searches the same tables, writes the setting and reports what kind of change it was. A row added
 * to a table is therefore both shown and handled. The settings stay with the caller, who learns
 * from the result what to refresh.
 */
#include "pages/inspector/inspector_options_menu.h"

#include <array>

#include "core/catalogue/text_ids.h"
#include "gui/windows/menu_builder.h"

namespace {

// The flag is a pointer to member, so a constant row can name a setting without having a settings
// object; settings.*item.flag reads or writes it.
struct FlagItem {
  int commandId;
  bool TrackInspectorSettings::*flag;
  InspectorOptionChange change;
};

// The text ids double as command ids; the cast turns the catalogue's unsigned value into the int
// the menu code works with.
constexpr int Id(std::uint32_t textId) { return static_cast<int>(textId); }

constexpr std::array<FlagItem, 4> kPageItems = {{
    {Id(text_id::cmd_inspector_showcolorpicker), &TrackInspectorSettings::showColorPicker, InspectorOptionChange::kPageFlag},
    {Id(text_id::cmd_inspector_showrack), &TrackInspectorSettings::showRack, InspectorOptionChange::kPageFlag},
    {Id(text_id::cmd_inspector_showeditors), &TrackInspectorSettings::showEditors, InspectorOptionChange::kPageFlag},
    {Id(text_id::cmd_inspector_showlists), &TrackInspectorSettings::showLists, InspectorOptionChange::kPageFlag},
}};

// The master item alone reports kRackChain, since it affects which chain the rack shows and not
// just how the rack is laid out.
constexpr std::array<FlagItem, 6> kRackItems = {{
    {Id(text_id::cmd_inspector_showmaster), &TrackInspectorSettings::showMaster, InspectorOptionChange::kRackChain},
    {Id(text_id::cmd_inspector_showneweffect), &TrackInspectorSettings::showNewEffectButtons, InspectorOptionChange::kRackOption},
    {Id(text_id::cmd_inspector_showgain), &TrackInspectorSettings::showGain, InspectorOptionChange::kRackOption},
    {Id(text_id::cmd_inspector_showpan), &TrackInspectorSettings::showPan, InspectorOptionChange::kRackOption},
    {Id(text_id::cmd_inspector_showsend), &TrackInspectorSettings::showSend, InspectorOptionChange::kRackOption},
    {Id(text_id::cmd_inspector_smallsizerack), &TrackInspectorSettings::smallSizeRack, InspectorOptionChange::kRackOption},
}};

struct TypeItem {
  int commandId;
  RackControlType type;
};

constexpr std::array<TypeItem, 4> kTypeItems = {{
    {Id(text_id::cmd_inspector_selectdial), RackControlType::kDial},
    {Id(text_id::cmd_inspector_selectslider1), RackControlType::kSlider},
    {Id(text_id::cmd_inspector_selectslider2), RackControlType::kSliderPopup},
    {Id(text_id::cmd_inspector_selectslider3), RackControlType::kSliderReadout},
}};

// Inverts the item's flag when the list has it.
template <std::size_t N>
bool Toggle(const std::array<FlagItem, N>& items, int commandId, TrackInspectorSettings& settings,
            InspectorOptionChange& change) {
  // Without a match, change keeps the caller's value, which lets ApplyInspectorOption go on to the
  // next table.
  for (const FlagItem& item : items) {
    if (item.commandId != commandId) continue;
    settings.*item.flag = !(settings.*item.flag);
    change = item.change;
    return true;
  }
  return false;
}

}  // namespace

void BuildInspectorOptionsMenu(MenuBuilder& menu, const TrackInspectorSettings& settings) {
  for (const FlagItem& item : kPageItems) {
    menu.AddItem(item.commandId);
    menu.CheckItem(item.commandId, settings.*item.flag);
  }
  menu.AddSeparator();
  const int caption = Id(text_id::cmd_inspector_rackoptions);
  menu.AddItem(caption);
  // A disabled item serves as the heading of the rack options.
  menu.EnableItem(caption, false);
  for (const FlagItem& item : kRackItems) {
    menu.AddItem(item.commandId);
    menu.CheckItem(item.commandId, settings.*item.flag);
    menu.EnableItem(item.commandId, settings.showRack);
  }
  menu.AddSeparator();
  menu.BeginSubMenu(Id(text_id::cmd_inspector_controltype));
  for (const TypeItem& item : kTypeItems) {
    menu.AddItem(item.commandId);
    menu.CheckItem(item.commandId, settings.controlType == item.type);
  }
  menu.EndSubMenu();
}

InspectorOptionChange ApplyInspectorOption(int commandId, TrackInspectorSettings& settings) {
  InspectorOptionChange change = InspectorOptionChange::kNone;
  if (Toggle(kPageItems, commandId, settings, change) || Toggle(kRackItems, commandId, settings, change)) return change;
  for (const TypeItem& item : kTypeItems) {
    if (item.commandId != commandId) continue;
    // Choosing the type already set reports kNone, so it asks for no refresh; the flag items, by
    // contrast, invert on each choice.
    if (settings.controlType == item.type) return InspectorOptionChange::kNone;
    settings.controlType = item.type;
    return InspectorOptionChange::kControlType;
  }
  return InspectorOptionChange::kNone;
}
