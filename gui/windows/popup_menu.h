#pragma once
// A popup menu built item by item, sub-menus opened and closed around their
// items (windows tree). The menu owns its menu handles.

#include <string_view>
#include <vector>

class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Opens a sub-menu captioned by the text; the items that follow go into
  // it until it is closed.
  void BeginSubMenuText(std::string_view text);
  void AddItemText(int commandId, std::string_view text);
  void AddSeparator();
  // Appends the finished innermost sub-menu to its parent.
  void CloseSubMenu();
  int OpenSubMenus() const { return static_cast<int>(open_.size()); }

  void* RootHandle() const { return root_; }  // the HMENU

 private:
  struct OpenSubMenu {
    void* menu;
    std::vector<wchar_t> caption;
  };
  void* Current() const { return open_.empty() ? root_ : open_.back().menu; }

  void* root_;
  std::vector<OpenSubMenu> open_;
};
