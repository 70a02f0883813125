#pragma once
// A menu built item by item, before and beside its system menu handles:
// separators are requested freely and appear only between items, sub-menus
// are appended to their parent when they are closed (disabled when they got
// nothing), columns break where asked, and item texts are looked up by id
// unless given. What is built goes to a menu sink: the system menus in the
// windows tree, a recorder in tests.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One item, sub-menu or the root.
struct MenuRecord {
  std::uint32_t id = 0;  // command id; for a sub-menu the text id of its caption
  std::wstring text;     // empty: looked up
  bool columnBreak = false;
  MenuRecord* parent = nullptr;
  void* menu = nullptr;  // the root's and sub-menus' menu handle
  bool appended = false;  // a sub-menu handed to its parent, which owns it now
};

class MenuSink {
 public:
  virtual ~MenuSink() = default;
  virtual void* CreateMenu() = 0;
  virtual void DestroyMenu(void* menu) = 0;
  virtual void AppendSeparator(void* menu) = 0;
  virtual void AppendItem(void* menu, std::uint32_t id, bool columnBreak, const std::wstring& text) = 0;
  virtual void AppendSubMenu(void* parent, void* subMenu, bool columnBreak, bool disabled,
                             const std::wstring& caption) = 0;
  virtual void EnableItem(void* menu, std::uint32_t id, bool enable) = 0;
  virtual void CheckItem(void* menu, std::uint32_t id, bool check) = 0;
  // The string-table text of an id (empty: none).
  virtual std::wstring ResourceText(std::uint32_t id) = 0;
};

class MenuBuilder {
 public:
  explicit MenuBuilder(MenuSink& sink);
  ~MenuBuilder();
  MenuBuilder(const MenuBuilder&) = delete;
  MenuBuilder& operator=(const MenuBuilder&) = delete;

  void AddItem(int commandId) { AddItemText(commandId, {}); }
  void AddItemText(int commandId, std::wstring_view text);
  // Names of objects, files and devices: every "&" is shown, none marks a
  // mnemonic.
  void AddItemLiteral(int commandId, std::wstring_view text);
  void BeginSubMenu(int textId);
  void BeginSubMenuText(std::wstring_view text);
  // Drops a pending separator, closes the open sub-menu, drops a pending
  // column break.
  void EndSubMenu();
  // Appends the innermost open sub-menu to its parent.
  void CloseSubMenu();
  // Before the next item or sub-menu; ignored while the current menu is
  // empty.
  void AddSeparator();
  // On the first record with the id, in whatever sub-menu.
  void EnableItem(int commandId, bool enable);
  void CheckItem(int commandId, bool check);
  // Replaces the root (the old one and its menu go).
  void TakeMenu(std::unique_ptr<MenuRecord> root);

  // The next item or sub-menu starts a new column.
  bool columnBreakPending = false;

  void* RootHandle() const { return root_->menu; }
  int Depth() const { return depth_; }
  const std::vector<std::unique_ptr<MenuRecord>>& Records() const { return records_; }

 private:
  void AppendPendingSeparator();
  std::wstring TextOf(const MenuRecord& record);
  MenuRecord* FindRecord(int commandId) const;
  void OpenSubMenu(std::uint32_t textId, std::wstring_view text);

  MenuSink& sink_;
  std::unique_ptr<MenuRecord> root_;
  std::vector<std::unique_ptr<MenuRecord>> records_;
  MenuRecord* current_;
  int depth_ = 1;
  bool separatorPending_ = false;
};

// The text with every "&" doubled.
std::wstring DoubleAmpersands(std::wstring_view text);
