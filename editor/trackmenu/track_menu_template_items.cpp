// The track menu's "Clipboard" and "Templates" sub-menus: cutting, copying
// and inserting tracks, the three lists of the application's track
// templates, and saving the track as a template.
#include <string>

#include "app/lists/template_lists.h"
#include "app/lists/template_menu.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/chain_controls.h"
#include "editor/view/commands/editor_command_context.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

// The ids 33180 and 33189 stand for the two sub-menus themselves; the others are commands inside
// them.
constexpr int kClipboard = 33180;
constexpr int kCutTrack = 33181;
constexpr int kCutTracks = 33182;
constexpr int kCopyTrack = 33183;
constexpr int kCopyTracks = 33184;
constexpr int kInsertTrack = 33185;
constexpr int kReplaceEffectChain = 33188;
constexpr int kTemplates = 33189;
// SaveAsTemplate receives the ids 33025 to 33030 and turns them into template modes, so the menu
// and that mapping must change together.
constexpr int kSaveEffectTrackTemplate = 33025;
constexpr int kSaveEffectChainTemplate = 33026;
constexpr int kSaveTrackTemplate = 33027;
constexpr int kSaveTrackAndEventsTemplate = 33028;
constexpr int kSaveCompositeTemplate = 33029;
constexpr int kSaveGroupTemplate = 33030;
constexpr int kExploreTemplates = 33031;
constexpr int kUpdateTemplates = 33032;

bool IsGroupOrComposite(const Track& track) { return track.IsGroupTrack() || track.IsCompositeTrack(); }

// Only direct children count, and parameter tracks are passed over, so a group holding nothing but
// parameter tracks is still named "Group Track".
bool HasChildTracks(const Track& track) {
  for (const Track* child = track.FirstChild(); child != nullptr; child = track.NextChild(child))
    if (!child->IsParameterTrack()) return true;
  return false;
}

// Cut and copy name what they take; the shortcuts are shown only when
// Ctrl+X and Ctrl+C reach the track, not a selection.
void AddCutAndCopy(MenuBuilder& menu, const Track& track) {
  // A track with a chain child stands above another track of its chain and counts as an effect
  // track; the chain end has none.
  const bool effect = track.GetChainChild() != nullptr;
  std::wstring what = L"Track";
  bool withChildren = false;
  // This test comes before the effect test, so a group inside a chain keeps its group wording,
  // though it still shows no shortcuts. A composite with a child track reads "Composite and Child
  // Tracks", one without reads "Composite Track".
  if (IsGroupOrComposite(track)) {
    withChildren = HasChildTracks(track);
    what = std::wstring(track.IsCompositeTrack() ? L"Composite" : L"Group") +
           (withChildren ? L" and Child Tracks" : L" Track");
  } else if (effect) {
    what = L"Effect Track";
  }
  const Arrangement* arrangement = track.GetArrangement();
  const bool keys = !effect && arrangement != nullptr && !arrangement->HasTimeSelection() &&
                    arrangement->GetSelectedEventCount() == 0;
  // The command id follows the wording: the plural ids go with "and Child Tracks", the singular
  // ones with every other text.
  menu.AddItemText(withChildren ? kCutTracks : kCutTrack, L"Cu&t " + what + (keys ? L"\tCtrl+X" : L""));
  menu.AddItemText(withChildren ? kCopyTracks : kCopyTrack, L"&Copy " + what + (keys ? L"\tCtrl+C" : L""));
  menu.AddSeparator();
}

// What the clipboard's tracks can become here: a copied effect track goes
// in above the track, other tracks after it; a copied chain can replace
// the track's own.
void AddInsertFromClipboard(MenuBuilder& menu, const Track& track) {
  const ObjectClipboard* clipboard = editor_commands::Clipboard();
  if (clipboard == nullptr || clipboard->Tracks().empty()) return;
  // A track depth above 0 marks a copied chain. On a visible track, one copied track of depth 1
  // offers "Insert Effect Track" and "Replace Effect Chain", two tracks of depth 1 offer "Insert
  // Track" and the replacement, and a track of depth 0 offers "Insert Track" alone. On a hidden
  // track only the effect track insertion is left.
  const bool chain = clipboard->GetTrackDepth() > 0;
  if (chain && clipboard->Tracks().size() == 1)
    menu.AddItemText(kInsertTrack, L"Insert Effect Track\tCtrl+V");
  else if (!track.hidden)
    menu.AddItemText(kInsertTrack, L"Insert Track\tCtrl+V");
  if (!track.hidden && chain) menu.AddItemText(kReplaceEffectChain, L"&Replace Effect Chain");
}

void AddTemplateList(MenuBuilder& menu, const wchar_t* caption, TrackMenuBlock::Kind kind, BlockMaker& blocks) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  const TemplateList* list = hooks.trackTemplates ? hooks.trackTemplates() : nullptr;
  // Without a list the block is still opened and closed, but empty, so the next block starts at
  // the same id.
  TrackMenuBlock& block = blocks.Open(kind);
  menu.BeginSubMenuText(caption);
  if (list != nullptr) {
    AddTemplateMenuItems(*list, menu, block.first, int(list->Count()));
    // Each list entry takes an id, folder marks included, so that ids and list positions stay in
    // step. In a block starting at 500, the id 503 stands for position 3.
    for (std::size_t i = 0; i < list->Count(); ++i) block.ids.push_back(std::int32_t(i));
  }
  menu.EndSubMenu();
  blocks.Close(block);
}

void AddSaveTemplateItems(MenuBuilder& menu, const Track& track) {
  // An effect track can only be saved as such; the chain and track templates below are for the
  // chain end.
  if (track.GetChainChild() != nullptr) {
    menu.AddItem(kSaveEffectTrackTemplate);
    return;
  }
  // A chain end with effects above it gets this item on top of its own kind's: three items for a
  // plain track, two for a composite or group.
  if (track.IsChainChild()) menu.AddItem(kSaveEffectChainTemplate);
  if (track.IsCompositeTrack()) {
    menu.AddItem(kSaveCompositeTemplate);
  } else if (IsGroupOrComposite(track)) {
    menu.AddItem(kSaveGroupTemplate);
  } else {
    menu.AddItem(kSaveTrackTemplate);
    menu.AddItem(kSaveTrackAndEventsTemplate);
  }
}

}  // namespace

void AddClipboardAndTemplates(MenuBuilder& menu, Track& track, BlockMaker& blocks) {
  if (track.IsParameterTrack() || IsMasterChainTrack(track)) return;
  menu.BeginSubMenu(kClipboard);
  AddCutAndCopy(menu, track);
  AddInsertFromClipboard(menu, track);
  menu.EndSubMenu();

  menu.BeginSubMenu(kTemplates);
  // The position in the chain decides which lists appear. A track alone in its chain gets the new
  // track and insert lists, a chain end with effects gets all three, a track in the middle gets
  // replace and insert, and the topmost effect gets insert only.
  if (track.GetChainChild() == nullptr)
    AddTemplateList(menu, L"Insert New Track", TrackMenuBlock::kInsertTrackTemplate, blocks);
  if (track.IsChainChild())
    AddTemplateList(menu, L"Replace Effect Chain", TrackMenuBlock::kReplaceChainTemplate, blocks);
  AddTemplateList(menu, L"Insert Effect Chain", TrackMenuBlock::kInsertChainTemplate, blocks);
  menu.AddSeparator();
  AddSaveTemplateItems(menu, track);
  menu.AddSeparator();
  menu.AddItem(kExploreTemplates);
  menu.AddItem(kUpdateTemplates);
  menu.EndSubMenu();
}

void ExecuteTemplateChoice(ObjectRef& link, const TrackMenuBlock& block, std::int32_t position) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  if (!hooks.trackTemplates || !hooks.insertTemplate) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* track = static_cast<Track*>(link.Get());
  Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  // The list may have been read anew while the menu was open.
  const TemplateList* list = hooks.trackTemplates();
  // A position taken from the open menu may lie past the end of a list that has become shorter
  // since.
  if (arrangement == nullptr || list == nullptr || position < 0 || std::size_t(position) >= list->Count()) return;
  const std::wstring& path = list->entries[std::size_t(position)];
  // Folder marks sit in the list among the paths; a position that lands on one inserts nothing.
  if (path == kTemplateFolderOpen || path == kTemplateFolderClose) return;
  // Both chain kinds use the same template mode; the last argument alone tells replacing from
  // inserting.
  if (block.kind == TrackMenuBlock::kInsertTrackTemplate)
    hooks.insertTemplate(token, *arrangement, track, path, TemplateMode::TrackAndEvents, false);
  else
    hooks.insertTemplate(token, *arrangement, track, path, TemplateMode::EffectChain,
                         block.kind == TrackMenuBlock::kReplaceChainTemplate);
}

// No lock is taken here; the hook gets the reference itself rather than a track.
void SaveAsTemplate(ObjectRef& link, int command) {
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  if (!hooks.saveTrackTemplate) return;
  // Plain, composite and group templates (33027, 33029, 33030) all keep this default mode; only
  // the other three commands change it.
  TemplateMode kind = TemplateMode::Track;
  if (command == kSaveEffectTrackTemplate) kind = TemplateMode::EffectTrack;
  else if (command == kSaveEffectChainTemplate) kind = TemplateMode::EffectChain;
  else if (command == kSaveTrackAndEventsTemplate) kind = TemplateMode::TrackAndEvents;
  hooks.saveTrackTemplate(kind, link);
}

}  // namespace track_menu_parts
