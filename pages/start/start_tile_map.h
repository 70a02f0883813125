#pragma once
// The Start page's tiles keyed by project path. Every refresh fills a new
// map from the entries of the sections, taking over the tiles of the old
// map by path, so a tile and its loaded picture live as long as its path is
// listed; the tiles left in the old map go with it.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "pages/start/project_folder_entry.h"
#include "pages/start/project_tile.h"

using ProjectTileMap = std::map<std::wstring, std::unique_ptr<ProjectTile>>;

// What a tile shows besides its entry.
struct TileFacts {
  // The file paths of the open projects (the empty path: a project never saved).
  const std::set<std::wstring>* openPaths = nullptr;
  bool showFileDetails = true;
  // Makes a tile for a path the old map does not hold.
  std::function<std::unique_ptr<ProjectTile>()> makeTile;
};

// The tile of the entry's path, taken from the old map or made, set up from
// the entry (path, open flag, picture, name, date) and moved into the new
// map; none when the new map holds the path already.
ProjectTile* TakeTileFor(const ProjectFolderEntry& entry, ProjectTileMap& old, ProjectTileMap& fresh,
                         const TileFacts& facts);
