#include "gui/views/file_menu_items.h"

#include <initializer_list>

#include "core/catalogue/text_ids.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

// One command of a list: a separator before it, and whether it is greyed.
struct FileMenuEntry {
  std::uint32_t id;
  bool separatorBefore = false;
  bool grey = false;
};

void AddFileMenuEntries(MenuBuilder& menu, std::initializer_list<FileMenuEntry> entries) {
  for (const FileMenuEntry& entry : entries) {
    if (entry.separatorBefore) menu.AddSeparator();
    menu.AddItem(static_cast<int>(entry.id));
    if (entry.grey) menu.EnableItem(static_cast<int>(entry.id), false);
  }
}

void AddStartPageItems(MenuBuilder& menu, FileMenuFacts& facts) {
  using namespace text_id;
  AddFileMenuEntries(menu, {{cmd_start_file_newproject},
                            {cmd_start_file_openproject},
                            {cmd_start_file_saveallchanges, true},
                            {cmd_start_file_explore, true},
                            {cmd_start_file_refresh},
                            {cmd_start_file_clearrecent},
                            {cmd_start_file_closeall, true, !facts.AnyProjectOpen()}});
}

void AddProjectItems(MenuBuilder& menu, Project& project, FileMenuFacts& facts) {
  using namespace text_id;
  const bool unsaved = project.GetFilePath().empty();
  const bool nothingToSave = !unsaved && !project.IsModified() && !facts.EngineHoldsArrangement();
  AddFileMenuEntries(menu, {{cmd_project_file_projectproperties},
                            {cmd_project_file_mergeproject, true},
                            {cmd_project_file_saveproject, true, nothingToSave},
                            {cmd_project_file_saveprojectas},
                            {cmd_project_file_saveprojecttemplate},
                            {cmd_project_file_deleteproject, true, unsaved},
                            {cmd_project_file_exploreprojectfolder, true, unsaved},
                            {cmd_project_file_closeproject, true}});
}

void AddArrangementItems(MenuBuilder& menu, const Arrangement& arrangement) {
  using namespace text_id;
  const Track* first = arrangement.FirstListedTrack();
  bool bouncePlaying = false;
  bool bounceToRender = false;
  for (const Track* track = first; track != nullptr; track = arrangement.TrackAfter(track)) {
    if (!track->IsBounceEnabled()) continue;
    // A track whose bounced audio plays never counts as one to render.
    if (track->Properties().bouncePlayback)
      bouncePlaying = true;
    else if (!track->Properties().realtimeBounce && !track->silent)
      bounceToRender = true;
  }
  AddFileMenuEntries(menu, {{cmd_file_arrangementproperties},
                            {cmd_file_exportarrangementtosoundfile, true, first == nullptr || !first->Derived().masterChainMember},
                            {cmd_file_exportarrangementtomidifile},
                            {cmd_file_deactivateallbouncetracks, true, !bouncePlaying},
                            {cmd_file_renderallinactivebouncetracks, false, !bounceToRender},
                            {cmd_file_closearrangementeditor, true},
                            {cmd_project_file_saveproject, true},
                            {cmd_project_file_saveprojectas},
                            {cmd_project_file_closeproject}});
}

void AddSoundItems(MenuBuilder& menu, const Sound& sound, FileMenuFacts& facts) {
  using namespace text_id;
  const std::int32_t channels = sound.GetChannelCount();
  // Nothing to export apart from the whole sound: no channels, or no time
  // range and every channel selected.
  const bool noSelection =
      channels == 0 || (!facts.HasTimeSelection(sound) && channels == sound.GetSelectedChannelCount());
  AddFileMenuEntries(menu, {{cmd_file_soundproperties},
                            {cmd_file_savesound, true, !sound.IsContentDirty()},
                            {cmd_file_savesoundas},
                            {cmd_file_exportsoundtosoundfile, true},
                            {cmd_file_exportselectiontosoundfile, false, noSelection},
                            {cmd_file_closesoundeditor, true}});
}

void AddSequenceItems(MenuBuilder& menu, const Sequence& sequence) {
  using namespace text_id;
  AddFileMenuEntries(menu, {{cmd_file_sequenceproperties},
                            {cmd_file_exportsequencetomidifile, true},
                            {cmd_file_exportselectiontomidifile, false, sequence.GetSelectedEventCount() == 0},
                            {cmd_file_closesequenceeditor, true}});
}

}  // namespace

void AddFileMenuItems(MenuBuilder& menu, const LockToken&, DatabaseObject* object, FileMenuFacts& facts) {
  if (object == nullptr || object->GetProject() == nullptr) {
    AddStartPageItems(menu, facts);
    return;
  }
  switch (object->GetType()) {
    case ObjectType::Project:
      AddProjectItems(menu, static_cast<Project&>(*object), facts);
      break;
    case ObjectType::Arrangement:
      AddArrangementItems(menu, static_cast<const Arrangement&>(*object));
      break;
    case ObjectType::Sound:
      AddSoundItems(menu, static_cast<const Sound&>(*object), facts);
      break;
    case ObjectType::Sequence:
      AddSequenceItems(menu, static_cast<const Sequence&>(*object));
      break;
    default:
      break;
  }
}
