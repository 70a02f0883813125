#pragma once
// The application's favourite folders and their edits, as the browser's
// buttons and the Favorite Folders dialog reach them.

#include "app/lists/favorite_folder_edits.h"

class Application;

FavoriteFolderEdits ProgramFavoriteFolderEdits(Application& app);
