/*
 * Holds maps of texts, descriptions and heading levels by id, filled from the compiled-in table
 * and overlaid by a guide, and answers lookups by reference into them. The key map is built once
 * at construction and outlives every reload, while the other three are emptied together so that
 * nothing of an earlier guide survives. One atomic pointer names the catalogue behind the free
 * GetText, which reads empty until one is set.
 */
#include "core/catalogue/text_catalogue.h"

#include <atomic>

#include "core/catalogue/markdown_text.h"
#include "core/catalogue/text_table.h"
#include "core/text/utf8.h"

namespace {

std::atomic<TextCatalogue*> g_catalogue{nullptr};

const std::wstring& EmptyText() {
  // Shared by every failed lookup, since a returned reference needs something that outlives the
  // call.
  static const std::wstring empty;
  return empty;
}

const std::wstring& Lookup(const std::unordered_map<std::uint32_t, std::wstring>& map, std::uint32_t id) {
  const auto found = map.find(id);
  return found == map.end() ? EmptyText() : found->second;
}

// A doubled ampersand is consumed as a pair, so "Cu&t" reads "Cut" and "A && B" reads "A & B".
std::wstring RemoveAccelerators(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == L'&') {
      out.push_back(L'&');
      ++i;
    }
  }
  return out;
}

}  // namespace

TextCatalogue::TextCatalogue() : count_(kTextTableSize) {
  recordByKey_.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    recordByKey_.emplace(FromUtf8(kTextTable[i].key), &kTextTable[i]);
  }
}

TextCatalogue::~TextCatalogue() {
  TextCatalogue* self = this;
  // Clears the pointer only while it still names this catalogue, so one installed in its place
  // stays.
  g_catalogue.compare_exchange_strong(self, nullptr);
}

void TextCatalogue::LoadDefaults() {
  texts_.clear();
  descriptions_.clear();
  headingLevels_.clear();
  for (std::size_t i = 0; i < count_; ++i) {
    if (kTextTable[i].defaultText != nullptr) texts_[kTextTable[i].id] = FromUtf8(kTextTable[i].defaultText);
  }
  defaultsLoaded_ = true;
}

const std::wstring& TextCatalogue::GetText(std::uint32_t id) const { return Lookup(texts_, id); }

const std::wstring& TextCatalogue::GetDescription(std::uint32_t id) const { return Lookup(descriptions_, id); }

std::uint32_t TextCatalogue::FindId(std::wstring_view key, bool* found) const {
  const auto record = recordByKey_.find(std::wstring(key));
  *found = record != recordByKey_.end();
  return *found ? record->second->id : 0;
}

std::wstring TextCatalogue::GetHelpMarkdown(std::uint32_t id, bool removeAccelerators) const {
  const std::wstring& text = GetText(id);
  if (text.empty()) return {};
  const std::wstring description = StripMarkdown(GetDescription(id));
  if (description.empty()) return {};
  const auto level = headingLevels_.find(id);
  // Elements described on a list item have no recorded level and take four hashes.
  std::wstring help(level == headingLevels_.end() ? 4 : level->second, L'#');
  help += L' ';
  help += removeAccelerators ? RemoveAccelerators(text) : text;
  help += L"\n\n";
  help += description;
  return help;
}

void SetTextCatalogue(TextCatalogue* catalogue) { g_catalogue.store(catalogue); }

TextCatalogue* CurrentTextCatalogue() { return g_catalogue.load(); }

const std::wstring& GetText(std::uint32_t id) {
  const TextCatalogue* catalogue = g_catalogue.load(std::memory_order_acquire);
  return catalogue == nullptr ? EmptyText() : catalogue->GetText(id);
}
