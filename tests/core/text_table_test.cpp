#include "core/catalogue/text_table.h"

#include "core/catalogue/text_ids.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

struct NamedId {
  std::uint32_t id;
  std::string_view key;
};

#define TARVIK_NAMED_ID(name, id, key) NamedId{id, key},
constexpr NamedId kNamedIds[] = {TARVIK_TEXT_IDS(TARVIK_NAMED_ID)};
#undef TARVIK_NAMED_ID

// The named ids are generated from the table (tools/gen-text-ids); after an
// edit of the table this fails until they are written again.
TEST(TextTable, NamedIdsMatchTheTableRecordForRecord) {
  ASSERT_EQ(std::size(kNamedIds), kTextTableSize);
  for (std::size_t i = 0; i < kTextTableSize; ++i) {
    EXPECT_EQ(kNamedIds[i].id, kTextTable[i].id) << kTextTable[i].key;
    EXPECT_EQ(kNamedIds[i].key, kTextTable[i].key);
  }
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

TEST(TextTable, IdsAndKeysAreUniqueAndCountedPerCategory) {
  std::set<std::uint32_t> ids;
  std::set<std::string_view> keys;
  std::map<std::uint32_t, int> perCategory;
  for (const TextRecord& record : kTextTable) {
    EXPECT_TRUE(ids.insert(record.id).second) << "id " << record.id << " twice";
    EXPECT_TRUE(keys.insert(record.key).second) << record.key << " twice";
    ++perCategory[TextCategoryOf(record.id)];
  }
  const std::map<std::uint32_t, int> expected{{0, 679}, {1, 263}, {2, 106}, {3, 232}, {4, 1}};
  EXPECT_EQ(perCategory, expected);
}

TEST(TextTable, KeysBelongToTheirCategoriesIdRanges) {
  for (const TextRecord& record : kTextTable) {
    const std::string_view key = record.key;
    const std::uint32_t id = record.id;
    if (StartsWith(key, "cmd.")) {
      EXPECT_TRUE(id >= 0x8000 && id <= 0x82AF) << key;
    } else if (StartsWith(key, "edit.")) {
      EXPECT_TRUE(id >= 0x20000 && id <= 0x20069) << key;
    } else if (StartsWith(key, "text.") || StartsWith(key, "title.")) {
      EXPECT_TRUE(id >= 0x30000 && id <= 0x300E7) << key;
    } else if (StartsWith(key, "error.")) {
      EXPECT_EQ(id, 0x40000u) << key;
    } else if (TextCategoryOf(id) == 1) {
      EXPECT_LE(id, 0x10120u) << key;
    } else {
      EXPECT_EQ(TextCategoryOf(id), 0u) << key;
      EXPECT_LT(id, 0x8000u) << key;
    }
    // Lower-case dotted words, apart from the families that use capitals.
    const bool capitalsAllowed = StartsWith(key, "edit.") || StartsWith(key, "cmd.time.") ||
                                 key == "cmd.track.assigninputCopy" || key == "cmd.track.assigninputAuto";
    for (char c : key) {
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                  c == '.' || (capitalsAllowed && std::isupper(static_cast<unsigned char>(c))))
          << key;
    }
  }
}

// Only the dialog-control labels and unnamed controllers start out empty;
// every default text is a usable format string.
TEST(TextTable, DefaultTextsArePresentAndFormat) {
  int withoutText = 0;
  int controllerNames = 0;
  for (const TextRecord& record : kTextTable) {
    const std::string_view key = record.key;
    const bool controller = StartsWith(key, "text.param.cc") && key != "text.param.cc";
    if (record.defaultText == nullptr || *record.defaultText == '\0') {
      EXPECT_TRUE(controller || StartsWith(key, "arrangement.") || StartsWith(key, "track.") ||
                  StartsWith(key, "folder."))
          << key << " has no default text";
      if (!controller) ++withoutText;
      continue;
    }
    if (controller) ++controllerNames;
    EXPECT_NE(std::string_view(record.defaultText), key);
    EXPECT_NO_THROW((void)fmt::format(fmt::runtime(record.defaultText), "a", "b")) << key;
  }
  EXPECT_EQ(withoutText, 6 + 16 + 1);
  EXPECT_EQ(controllerNames, 40);
}

}  // namespace
