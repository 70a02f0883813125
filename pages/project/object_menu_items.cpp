/*
 * Fills and greys the menu commands shared by both object lists; the caller supplies the id and
 * text of its own search item.
 */
#include "pages/project/object_menu_items.h"

#include "gui/windows/menu_builder.h"
#include "pages/project/object_command_ids.h"

using namespace object_command;

void AddObjectCommandItems(MenuBuilder& menu, int searchId, std::wstring_view searchText) {
  menu.AddItemText(kMoveToNewFolder, L"Move to New &Folder...");
  menu.AddItemText(kDelete, L"&Delete");
  menu.AddSeparator();
  menu.AddItemText(kSortAlphabetically, L"&Sort Alphabetically");
  menu.AddSeparator();
  menu.AddItemText(searchId, searchText);
  menu.AddSeparator();
  menu.AddItemText(kProperties, L"&Properties");
  menu.AddItemText(kStickieNote, L"Stickie &Note");
}

// Works on items by id, so AddObjectCommandItems has to run first. A count of zero greys nothing.
void GreyObjectCommandItems(MenuBuilder& menu, int selectedCount) {
  if (selectedCount == 1) menu.EnableItem(kSortAlphabetically, false);
  if (selectedCount > 1)
    for (const int id : {kProperties, kStickieNote}) menu.EnableItem(id, false);
}
