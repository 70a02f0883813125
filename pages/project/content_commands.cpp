/*
 * Builds the content list's context menu and the panel's Content menu. The context menu gets its
 * items first and is then greyed by id from the selection facts, while the Content menu has no
 * greying.
 */
#include "pages/project/content_commands.h"

#include "gui/windows/menu_builder.h"
#include "pages/project/object_menu_items.h"

void BuildContentContextMenu(MenuBuilder& menu, const ContentSelectionFacts& facts) {
  using namespace content_command;
  menu.AddItemText(kOpenEditor, L"Open &Editor");
  menu.AddItemText(kOpenEditorInWindow, L"Open Editor in &Window");
  menu.AddSeparator();
  menu.AddItemText(kUniqueCopy, L"New Arrangement as Unique Copy...");
  menu.AddItemText(kPhantomCopy, L"New Arrangement as Phantom Copy...");
  menu.AddItemText(kTrackCopy, L"New Arrangement as Track Copy...");
  menu.AddSeparator();
  AddObjectCommandItems(menu, kSearchMissingSounds, L"Search for Missing Sounds in Folder...");

  // Works on several objects at once, so one missing sound anywhere in the selection is enough.
  menu.EnableItem(kSearchMissingSounds, facts.missingSounds > 0);
  GreyObjectCommandItems(menu, facts.count);
  // The type flags describe a single object, so they count only when exactly one is selected; a
  // folder alone leaves both editor items grey.
  const bool opens = facts.count == 1 && (facts.arrangement || facts.sound);
  for (const int id : {kOpenEditor, kOpenEditorInWindow}) menu.EnableItem(id, opens);
  const bool copies = facts.count == 1 && facts.arrangement;
  for (const int id : {kUniqueCopy, kPhantomCopy, kTrackCopy}) menu.EnableItem(id, copies);
}

void BuildContentMenu(MenuBuilder& menu) {
  using namespace content_command;
  menu.AddItemText(kNewFolder, L"New &Folder...");
  menu.AddSeparator();
  menu.AddItemText(kNewArrangement, L"New &Arrangement...");
  menu.AddItemText(kNewSound, L"New &Sound...");
  menu.AddSeparator();
  menu.AddItemText(kImportMedia, L"Import Media...");
}
