/*
 * Binds the favourite folder edits to the application: the list is reached by address, while
 * changes go through the application's own methods.
 */
#include "program/application/program_favorite_folder_edits.h"

#include "program/application/application.h"

FavoriteFolderEdits ProgramFavoriteFolderEdits(Application& app) {
  FavoriteFolderEdits s;
  s.list = &app.FavoriteFolders();
  s.insert = [&app](const std::wstring& path, int index) { app.InsertFavoriteFolder(path, index); };
  s.set = [&app](int index, const std::wstring& path) { app.SetFavoriteFolder(index, path); };
  s.remove = [&app](int index) { app.RemoveFavoriteFolder(index); };
  return s;
}
