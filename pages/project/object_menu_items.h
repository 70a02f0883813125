#pragma once
// The part of the two lists' context menus they share: Move to New Folder,
// Delete, Sort Alphabetically, the list's own search for missing files,
// Properties and Stickie Note, with the greying by the selection's count.

#include <string_view>

class MenuBuilder;

void AddObjectCommandItems(MenuBuilder& menu, int searchId, std::wstring_view searchText);
// One object: Sort greyed; several: Properties and Stickie Note greyed.
void GreyObjectCommandItems(MenuBuilder& menu, int selectedCount);
