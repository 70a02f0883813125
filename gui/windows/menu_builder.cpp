#include "gui/windows/menu_builder.h"

#include "core/text/text_pieces.h"
#include "gui/widgets/window_application.h"

std::wstring DoubleAmpersands(std::wstring_view text) {
  std::wstring doubled;
  doubled.reserve(text.size());
  for (wchar_t c : text) {
    doubled += c;
    if (c == L'&') doubled += L'&';
  }
  return doubled;
}

MenuBuilder::MenuBuilder(MenuSink& sink) : sink_(sink), root_(std::make_unique<MenuRecord>()) {
  root_->menu = sink_.CreateMenu();
  current_ = root_.get();
}

MenuBuilder::~MenuBuilder() {
  // Sub-menus appended to a parent go with it; those never closed go alone.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if ((*it)->menu != nullptr && !(*it)->appended) sink_.DestroyMenu((*it)->menu);
  records_.clear();
  if (root_->menu != nullptr) sink_.DestroyMenu(root_->menu);
}

void MenuBuilder::AppendPendingSeparator() {
  if (!separatorPending_) return;
  sink_.AppendSeparator(current_->menu);
  separatorPending_ = false;
}

std::wstring MenuBuilder::TextOf(const MenuRecord& record) {
  if (!record.text.empty()) return record.text;
  std::wstring text = CurrentWindowApplication().GetMenuText(static_cast<int>(record.id));
  if (text.empty()) text = GetThirdLine(sink_.ResourceText(record.id));
  return text;
}

void MenuBuilder::AddItemText(int commandId, std::wstring_view text) {
  AppendPendingSeparator();
  auto record = std::make_unique<MenuRecord>();
  record->id = static_cast<std::uint32_t>(commandId);
  record->text = std::wstring(text);
  record->columnBreak = columnBreakPending;
  record->parent = current_;
  sink_.AppendItem(current_->menu, record->id, record->columnBreak, TextOf(*record));
  records_.push_back(std::move(record));
  columnBreakPending = false;
}

void MenuBuilder::AddItemLiteral(int commandId, std::wstring_view text) {
  AddItemText(commandId, DoubleAmpersands(text));
}

void MenuBuilder::OpenSubMenu(std::uint32_t textId, std::wstring_view text) {
  AppendPendingSeparator();
  auto record = std::make_unique<MenuRecord>();
  record->id = textId;
  record->text = std::wstring(text);
  record->columnBreak = columnBreakPending;
  record->parent = current_;
  record->menu = sink_.CreateMenu();
  current_ = record.get();
  records_.push_back(std::move(record));
  ++depth_;
  columnBreakPending = false;
}

void MenuBuilder::BeginSubMenu(int textId) { OpenSubMenu(static_cast<std::uint32_t>(textId), {}); }

void MenuBuilder::BeginSubMenuText(std::wstring_view text) { OpenSubMenu(0, text); }

void MenuBuilder::CloseSubMenu() {
  if (depth_ < 2) return;
  MenuRecord& sub = *current_;
  const bool empty = records_.back().get() == &sub;
  sink_.AppendSubMenu(sub.parent->menu, sub.menu, sub.columnBreak, empty, TextOf(sub));
  sub.appended = true;
  --depth_;
  current_ = sub.parent;
}

void MenuBuilder::EndSubMenu() {
  separatorPending_ = false;
  CloseSubMenu();
  columnBreakPending = false;
}

void MenuBuilder::AddSeparator() {
  if (records_.empty() || records_.back().get() == current_) return;
  separatorPending_ = true;
}

MenuRecord* MenuBuilder::FindRecord(int commandId) const {
  for (const auto& r : records_)
    if (r->id == static_cast<std::uint32_t>(commandId)) return r.get();
  return nullptr;
}

void MenuBuilder::EnableItem(int commandId, bool enable) {
  if (MenuRecord* r = FindRecord(commandId)) sink_.EnableItem(r->parent->menu, r->id, enable);
}

void MenuBuilder::CheckItem(int commandId, bool check) {
  if (MenuRecord* r = FindRecord(commandId)) sink_.CheckItem(r->parent->menu, r->id, check);
}

void MenuBuilder::TakeMenu(std::unique_ptr<MenuRecord> root) {
  if (root == nullptr) return;
  if (root_->menu != nullptr) sink_.DestroyMenu(root_->menu);
  if (current_ == root_.get()) current_ = root.get();
  for (const auto& r : records_)
    if (r->parent == root_.get()) r->parent = root.get();
  root_ = std::move(root);
}
