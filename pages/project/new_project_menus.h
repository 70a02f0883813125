#pragma once
// The three option menus of the New project panel and what a choice in
// them changes in the settings. Item ids lie outside the command range.

#include <functional>

#include "pages/project/new_project_lines.h"

class MenuBuilder;

inline constexpr int kFirstOptionItem = 33456;
inline constexpr int kTemplateHeadingItem = 33459;
inline constexpr int kFirstTemplateItem = 33460;
inline constexpr int kTemplateItemLimit = 100;

// The template entries go in through the callback (ids from
// kFirstTemplateItem on).
void BuildProjectOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts,
                            const std::function<void(MenuBuilder&)>& addTemplates);
void BuildPluginOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts);
void BuildArrangementOptionMenu(MenuBuilder& menu, const NewProjectFacts& facts);

// The settings after a choice; false when nothing is to be stored.
bool ApplyProjectOptionChoice(NewProjectSettings& settings, int chosen, const NewProjectFacts& facts);
bool ApplyPluginOptionChoice(NewProjectSettings& settings, int chosen, bool databaseExists);
bool ApplyArrangementOptionChoice(NewProjectSettings& settings, int chosen);
