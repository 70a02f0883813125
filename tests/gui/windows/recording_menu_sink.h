/*
 * Stands in for real menus in tests. CreateMenu hands out 1, 2, 3 and so on as pointers, and the
 * other calls turn such a pointer back into its number and add text lines to one log in call
 * order. Destroyed menus go to a list of their own, so they leave no line in the log.
 */
#pragma once
// A menu sink that records what is built: menus are numbers, every append
// is a line "menu:what".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/windows/menu_builder.h"

class RecordingMenuSink : public MenuSink {
 public:
  void* CreateMenu() override { return reinterpret_cast<void*>(++menus); }
  void DestroyMenu(void* menu) override { destroyed.push_back(Id(menu)); }
  void AppendSeparator(void* menu) override { Log(menu, L"---"); }
  void AppendItem(void* menu, std::uint32_t id, bool columnBreak, const std::wstring& text) override {
    // Item 5 with the text Open and a column break, added to menu 1, becomes "1:5 Open |".
    Log(menu, std::to_wstring(id) + L" " + text + (columnBreak ? L" |" : L""));
  }
  void AppendSubMenu(void* parent, void* sub, bool columnBreak, bool disabled, const std::wstring& caption) override {
    Log(parent, L"[" + std::to_wstring(Id(sub)) + L"] " + caption + (columnBreak ? L" |" : L"") +
                    (disabled ? L" disabled" : L""));
  }
  void EnableItem(void* menu, std::uint32_t id, bool enable) override {
    Log(menu, (enable ? L"enable " : L"grey ") + std::to_wstring(id));
  }
  void CheckItem(void* menu, std::uint32_t id, bool check) override {
    Log(menu, (check ? L"check " : L"uncheck ") + std::to_wstring(id));
  }
  // The count check keeps operator[] from adding an empty entry for an unknown id.
  std::wstring ResourceText(std::uint32_t id) override { return resources.count(id) ? resources[id] : L""; }

  static int Id(void* menu) { return static_cast<int>(reinterpret_cast<std::intptr_t>(menu)); }
  void Log(void* menu, const std::wstring& what) { log.push_back(std::to_wstring(Id(menu)) + L":" + what); }

  std::intptr_t menus = 0;
  std::vector<std::wstring> log;
  std::vector<int> destroyed;
  std::map<std::uint32_t, std::wstring> resources;
};
