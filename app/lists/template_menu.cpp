#include "app/lists/template_menu.h"

#include <algorithm>

#include "app/lists/template_lists.h"
#include "gui/windows/menu_builder.h"

void AddTemplateMenuItems(const TemplateList& list, MenuBuilder& menu, int firstCommandId, int count) {
  count = std::min<long long>(count, static_cast<long long>(list.Count()));
  if (count <= 0) return;
  int opened = 0;  // the sub-menus this call opened and has not closed
  for (int i = 0; i < count; ++i) {
    const std::wstring& entry = list.entries[std::size_t(i)];
    if (entry == kTemplateFolderOpen) {
      menu.BeginSubMenuText(list.names[std::size_t(i)]);
      ++opened;
    } else if (entry == kTemplateFolderClose) {
      if (opened == 0) continue;
      menu.CloseSubMenu();
      --opened;
    } else {
      // A template's name is a file name: an "&" in it is shown, not a
      // mnemonic.
      menu.AddItemLiteral(firstCommandId + i, list.names[std::size_t(i)]);
    }
  }
  for (; opened > 0; --opened) menu.CloseSubMenu();
}
