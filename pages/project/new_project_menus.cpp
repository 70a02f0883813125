/*
 * Fills the project, plug-in and arrangement menus, and turns a chosen item id back into settings.
 * Both directions rest on the same arithmetic: an id is a base constant plus an option value or
 * template index, and the Apply functions subtract that base again. Changing an id or the order of
 * entries on one side therefore needs the same change on the other. The Apply functions only alter
 * the settings passed in and report whether the caller has something to store.
 */
#include "pages/project/new_project_menus.h"

#include "gui/windows/menu_builder.h"

namespace {

constexpr const wchar_t* kProjectKinds[3] = {L"New stereo project", L"New surround project",
                                             L"New stereo and surround project"};

// The result indexes kProjectKinds, so the two must keep the same order. -1 means neither flag is
// set, which leaves room for a template to be ticked.
int CheckedKind(const NewProjectSettings& s) {
  if (s.stereo && s.surround) return 2;
  if (s.surround) return 1;
  return s.stereo ? 0 : -1;
}

}  // namespace

void BuildProjectOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts,
                            const std::function<void(MenuBuilder&)>& addTemplates) {
  for (int i = 0; i < 3; ++i) menu.AddItemText(kFirstOptionItem + i, kProjectKinds[i]);
  const int kind = CheckedKind(facts.settings);
  if (kind >= 0) menu.CheckItem(kFirstOptionItem + kind, true);
  if (facts.templates.empty()) return;
  menu.AddSeparator();
  menu.AddItemText(kTemplateHeadingItem, L"Project Templates:");
  menu.EnableItem(kTemplateHeadingItem, false);
  // The callback must number its entries in the order of facts.templates, because the tick below
  // and ApplyProjectOptionChoice use the id offset as an index into that list.
  if (addTemplates) addTemplates(menu);
  const int index = FindTemplate(facts);
  if (kind < 0 && index >= 0 && index < kTemplateItemLimit) menu.CheckItem(kFirstTemplateItem + index, true);
}

void BuildPluginOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts) {
  const std::int32_t option = facts.settings.plugin;
  menu.AddItemText(kFirstOptionItem, PluginOptionLabel(kNewProjectNoPlugins, false, {}));
  if (!facts.databaseExists) {
    menu.AddItemText(kFirstOptionItem + 1, PluginOptionLabel(kNewProjectBuildPlugins, false, {}));
    // Only two entries exist here, so a stored load or update option also ticks the build entry.
    menu.CheckItem(kFirstOptionItem + (option == kNewProjectNoPlugins ? 0 : 1), true);
    return;
  }
  for (std::int32_t o = kNewProjectLoadPlugins; o <= kNewProjectUpdatePlugins; ++o)
    menu.AddItemText(kFirstOptionItem + o, PluginOptionLabel(o, true, facts.databaseUpdate));
  menu.CheckItem(kFirstOptionItem + option, true);
}

void BuildArrangementOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts) {
  for (std::int32_t o = kNewProjectNoArrangement; o <= kNewProjectArrangementDialog; ++o)
    menu.AddItemText(kFirstOptionItem + o, ArrangementOptionLabel(o));
  menu.CheckItem(kFirstOptionItem + facts.settings.arrangement, true);
}

bool ApplyProjectOptionChoice(NewProjectSettings& settings, int chosen, const NewProjectFacts& facts) {
  if (chosen >= kFirstOptionItem && chosen < kFirstOptionItem + 3) {
    const int kind = chosen - kFirstOptionItem;
    // Kind 0 gives stereo only, 1 surround only and 2 both: id 33457 is kind 1, so stereo becomes
    // false and surround true. A template file is dropped, as the flags and a template exclude
    // each other.
    settings.stereo = kind != 1;
    settings.surround = kind != 0;
    settings.templateFile.clear();
    return true;
  }
  const int index = chosen - kFirstTemplateItem;
  // The heading's id 33459 gives index -1 and is refused here, as is an index past the end of the
  // current list.
  if (index < 0 || index >= kTemplateItemLimit || static_cast<std::size_t>(index) >= facts.templates.size())
    return false;
  settings.stereo = false;
  settings.surround = false;
  settings.templateFile = facts.templates[static_cast<std::size_t>(index)];
  return true;
}

bool ApplyPluginOptionChoice(NewProjectSettings& settings, int chosen, bool databaseExists) {
  const int value = chosen - kFirstOptionItem;
  // Without a database the menu ends at offset 1, the build entry, so higher values are refused.
  // Choosing the current value again also returns false.
  const int last = databaseExists ? kNewProjectUpdatePlugins : 1;
  if (value < 0 || value > last || value == settings.plugin) return false;
  settings.plugin = value;
  return true;
}

bool ApplyArrangementOptionChoice(NewProjectSettings& settings, int chosen) {
  const int value = chosen - kFirstOptionItem;
  if (value < kNewProjectNoArrangement || value > kNewProjectArrangementDialog || value == settings.arrangement)
    return false;
  settings.arrangement = value;
  return true;
}
