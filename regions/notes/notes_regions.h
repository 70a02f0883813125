#pragma once
// Makes the Notes pane the view of every Notes descriptor.

void RegisterNotesRegion();
