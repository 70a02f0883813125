#include "app/lists/favorite_folders_section.h"

#include "app/lists/favorite_folders.h"
#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"

namespace {

constexpr char kFavoriteSection[] = "FavoriteFolders";

}  // namespace

FavoriteFoldersLoad LoadFavoriteFolders(IniFile& setup, const PlaceholderFolders& places, FavoriteFolderList& list) {
  FavoriteFoldersLoad result;
  result.showFullPathChanged = TakeSetupValue(ReadSetupBool(setup, kFavoriteSection, "ShowFullPath"), list.showFullPath);
  const std::optional<std::int32_t> count = ReadSetupNumber(setup, kFavoriteSection, "FolderCount");
  if (!count || *count == 0) return result;
  result.listReplaced = true;
  list.Clear();
  for (std::int32_t n = 1; n <= *count; ++n) {
    const auto path = ReadSetupText(setup, kFavoriteSection, NumberedSetupKey("Path{}", n));
    if (!path) break;
    list.Insert(ExpandPathPlaceholders(places, *path), -1);
  }
  return result;
}

void SaveFavoriteFolders(IniFile& setup, const PlaceholderFolders& places, const FavoriteFolderList& list) {
  WriteSetupBool(setup, kFavoriteSection, "ShowFullPath", list.showFullPath);
  setup.SetInt(kFavoriteSection, "FolderCount", static_cast<std::int64_t>(list.Count()));
  for (std::size_t i = 0; i < list.Count(); ++i)
    WriteSetupText(setup, kFavoriteSection, NumberedSetupKey("Path{}", std::int64_t(i) + 1),
                   CompressPathPlaceholders(places, list.Paths()[i]));
}
