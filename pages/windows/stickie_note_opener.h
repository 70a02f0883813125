#pragma once
// Opens the program's note window on a database object: the first window
// of the "Stickie Note" type, else a new one (nothing when none can be
// made). Takes the project lock itself; the host tree has no note window.

class DatabaseObject;

void OpenStickieNote(DatabaseObject* object);
