#pragma once
// The favourite folders in the setup file: [FavoriteFolders] ShowFullPath,
// FolderCount and "Path{}" numbered from 1, the paths with placeholders.

class FavoriteFolderList;
class IniFile;
struct PlaceholderFolders;

struct FavoriteFoldersLoad {
  bool showFullPathChanged = false;
  // A count was read: the list was replaced (its owner announces it).
  bool listReplaced = false;
};

// A missing, unparsable or zero count leaves the list as it is; a negative
// one empties it; otherwise the paths are read up to the first missing key.
FavoriteFoldersLoad LoadFavoriteFolders(IniFile& setup, const PlaceholderFolders& places, FavoriteFolderList& list);
void SaveFavoriteFolders(IniFile& setup, const PlaceholderFolders& places, const FavoriteFolderList& list);
