#include "pages/project/content_commands.h"

#include "gui/windows/menu_builder.h"

using namespace content_command;

void BuildContentContextMenu(MenuBuilder& menu, const ContentSelectionFacts& facts) {
  menu.AddItemText(kOpenEditor, L"Open &Editor");
  menu.AddItemText(kOpenEditorInWindow, L"Open Editor in &Window");
  menu.AddSeparator();
  menu.AddItemText(kUniqueCopy, L"New Arrangement as Unique Copy...");
  menu.AddItemText(kPhantomCopy, L"New Arrangement as Phantom Copy...");
  menu.AddItemText(kTrackCopy, L"New Arrangement as Track Copy...");
  menu.AddSeparator();
  menu.AddItemText(kMoveToNewFolder, L"Move to New &Folder...");
  menu.AddItemText(kDelete, L"&Delete");
  menu.AddSeparator();
  menu.AddItemText(kSortAlphabetically, L"&Sort Alphabetically");
  menu.AddSeparator();
  menu.AddItemText(kSearchMissingSounds, L"Search for Missing Sounds in Folder...");
  menu.AddSeparator();
  menu.AddItemText(kProperties, L"&Properties");
  menu.AddItemText(kStickieNote, L"Stickie &Note");

  menu.EnableItem(kSearchMissingSounds, facts.missingSounds > 0);
  const bool one = facts.count == 1;
  const bool opens = one && (facts.arrangement || facts.sound);
  if (one) menu.EnableItem(kSortAlphabetically, false);
  for (const int id : {kOpenEditor, kOpenEditorInWindow}) menu.EnableItem(id, opens);
  // The arrangement copies wait for the arrangement's property dialog,
  // which names the copy.
  for (const int id : {kUniqueCopy, kPhantomCopy, kTrackCopy}) menu.EnableItem(id, false);
  if (facts.count > 1)
    for (const int id : {kProperties, kStickieNote}) menu.EnableItem(id, false);
}

void BuildContentMenu(MenuBuilder& menu) {
  menu.AddItemText(kNewFolder, L"New &Folder...");
  menu.AddSeparator();
  menu.AddItemText(kNewArrangement, L"New &Arrangement...");
  menu.AddItemText(kNewSound, L"New &Sound...");
  menu.AddSeparator();
  menu.AddItemText(kImportMedia, L"Import Media...");
}
