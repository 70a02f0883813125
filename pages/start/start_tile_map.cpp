/*
 * Gives an entry its tile, reused or new, and returns a plain pointer that is valid while the new
 * map keeps the tile.
 */
#include "pages/start/start_tile_map.h"

ProjectTile* TakeTileFor(const ProjectFolderEntry& entry, ProjectTileMap& old, ProjectTileMap& fresh,
                         const TileFacts& facts) {
  // A path listed twice keeps the tile of its first entry.
  if (fresh.count(entry.path) != 0) return nullptr;
  std::unique_ptr<ProjectTile> tile;
  if (auto found = old.find(entry.path); found != old.end()) {
    tile = std::move(found->second);
    // The moved-from slot goes too, so the old map keeps only tiles not taken over.
    old.erase(found);
  } else if (facts.makeTile) {
    tile = facts.makeTile();
  }
  if (tile == nullptr) return nullptr;
  tile->path = entry.path;
  const bool open = facts.openPaths != nullptr && facts.openPaths->count(entry.path) != 0;
  if (tile->open != open) {
    tile->open = open;
    tile->InvalidateAll();
  }
  // Without a picture of its own an entry uses the project path; if that is empty as well, the
  // tile's picture is left alone.
  const std::wstring& picture = !entry.picturePaths.empty() ? entry.picturePaths.front() : entry.path;
  if (!picture.empty()) tile->SetPicture(picture);
  const std::wstring detail = facts.showFileDetails ? entry.modificationText : std::wstring();
  if (tile->name != entry.name || tile->detail != detail) {
    tile->name = entry.name;
    tile->detail = detail;
    tile->InvalidateAll();
  }
  ProjectTile* taken = tile.get();
  fresh.emplace(entry.path, std::move(tile));
  return taken;
}
