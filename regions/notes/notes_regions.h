#pragma once
// Makes the Notes pane the view of every Notes descriptor, and its
// properties dialog their dialog.

void RegisterNotesRegion();
