/*
 * Builds a project of its own from a track, and merges such a project into an arrangement.
 * Building collects tracks on a clipboard, copies the objects they refer to and inserts the tracks
 * into a new arrangement. Merging starts with BeginMerge, which joins the template's objects with
 * the target project and opens a compound action; the calling function adds its steps to that
 * action, and EndMerge destroys the template's arrangement. A template project therefore serves
 * one merge only.
 */
#include "actions/tracks/track_templates.h"

#include <memory>
#include <vector>

#include "actions/compound_action.h"
#include "actions/events/template_action.h"
#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/replace_effect_chain.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/merge_object_tree.h"
#include "model/copying/object_clipboard.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/template_copy_map.h"

namespace {

// OnDelete runs while the object is still whole, and after Detach, so the parent does not keep a
// pointer to a deleted child.
void DestroyObject(LockToken& token, DatabaseObject* object) {
  object->Detach(token);
  object->OnDelete(token, nullptr);
  delete object;
}

// The deepest chain-child track below the track (the track itself without
// a chain child).
const Track& DeepestChainChild(Track& track) { return *track.ChainEnd(); }

// A placeholder source track at the level: the fader switches and meter
// flags of the chain's source, gain 0 dB, send -48 dB, pan centre, no name.
void AppendPlaceholder(LockToken& token, ObjectClipboard& clip, const Track& chainSource, int level) {
  Track placeholder(token);
  const TrackProperties& p = chainSource.Properties();
  placeholder.SetName(token, L"");
  placeholder.SetLevel(token, level);
  placeholder.SetFaderControls(token, p.gainEnabled, p.panEnabled, 0, kMinLevel, 0);
  placeholder.SetMeters(token, p.peakMeter, p.rmsMeter);
  clip.AppendLooseTrack(token, placeholder);
}

void CollectTracks(LockToken& token, ObjectClipboard& clip, Track& track, TemplateMode mode) {
  clip.Clear(token);
  switch (mode) {
    case TemplateMode::EffectTrack:
      clip.CopyTracks(token, track, false, false);
      // The placeholder goes one level below the effect track, in the place of its source: an
      // effect track at level 2 gets a placeholder at level 3.
      AppendPlaceholder(token, clip, DeepestChainChild(track), track.GetLevel() + 1);
      break;
    case TemplateMode::EffectChain: {
      // Walks from the chain top down to the source but leaves the source out; a placeholder at
      // its level takes its place. Effects at levels 1 and 2 over a source at level 3 give those
      // two effects and a placeholder at 3. A track without a chain gives the placeholder alone.
      Track* source = track.ChainEnd();
      for (Track* t = track.ChainTop(); t != nullptr && t != source; t = t->GetChainChild())
        clip.AppendTracks(token, *t, false, false);
      AppendPlaceholder(token, clip, *source, source->GetLevel());
      break;
    }
    case TemplateMode::Track:
    case TemplateMode::TrackAndEvents:
      // Starts at the chain top, so the whole chain is saved whichever of its tracks was given.
      clip.CopyTracks(token, *track.ChainTop(), true, mode == TemplateMode::TrackAndEvents);
      break;
  }
}

// A mapping brings its device definition along: without it the copied
// mapping would play nothing in the template.
void CopyReferencedObjects(LockToken& token, const ObjectClipboard& clip, TemplateCopyMap& map) {
  for (const Track* t : clip.Tracks()) {
    for (const DatabaseObject* o : {t->GetInputMap(), t->GetDeviceMap(), t->GetPreset(), t->GetParameter()}) {
      if (o == nullptr) continue;
      CopyWithAncestors(token, o, map);
      if (const DeviceMap* m = AsDeviceMap(o); m != nullptr && m->GetDeviceDefinition() != nullptr)
        CopyWithAncestors(token, m->GetDeviceDefinition(), map);
    }
  }
  // Parameter events name their own parameter, which need not be the one assigned to a track, so
  // the loop above can miss it.
  for (const ClipboardEvent& c : clip.Events())
    if (c.event->IsParam())
      if (const DatabaseObject* parameter = static_cast<const ParamEvent*>(c.event)->GetParameter())
        CopyWithAncestors(token, parameter, map);
}

// Mappings of a copied definition that play the same device, or that have
// no device number, come along.
void CopyFurtherDeviceMaps(LockToken& token, DatabaseObject& root, TemplateCopyMap& map) {
  // Listed before the loop below, because copying adds pairs to the map and it must not be walked
  // while it grows.
  std::vector<const DeviceMap*> copied;
  for (const auto& [source, copy] : map.Pairs())
    if (const DeviceMap* m = AsDeviceMap(source)) copied.push_back(m);
  for (DatabaseObject* o = root.FindFirstDeviceMap(); o != nullptr; o = o->FindNextSameType(&root)) {
    const DeviceMap* m = AsDeviceMap(o);
    if (m == nullptr || map.Contains(o) || !map.Contains(m->GetDeviceDefinition())) continue;
    // Example: with a mapping of index 3 copied, other mappings of the same definition come along
    // when their index is 3 or negative; one with index 5 stays behind.
    bool wanted = m->GetIndex() < 0;
    for (const DeviceMap* c : copied)
      wanted |= c->GetDeviceDefinition() == m->GetDeviceDefinition() && c->GetIndex() == m->GetIndex();
    if (wanted) CopyWithAncestors(token, o, map);
  }
}

// Points each copied mapping at the copy of its definition, so that the template does not reach
// back into the source project. A definition without a copy leaves its mapping as it is.
void RelinkDefinitions(LockToken& token, const TemplateCopyMap& map) {
  for (const auto& [source, copy] : map.Pairs()) {
    const DeviceMap* m = AsDeviceMap(source);
    if (m == nullptr || m->GetDeviceDefinition() == nullptr) continue;
    auto* definition = static_cast<DeviceDefinition*>(map.CopyOf(m->GetDeviceDefinition()));
    if (definition != nullptr) static_cast<DeviceMap*>(copy)->SetDeviceDefinition(token, definition);
  }
}

}  // namespace

// The caller owns the returned project and has to delete it. A track without an arrangement or
// project still gives a template, only without the further device mappings.
Project* BuildTemplateProject(LockToken& token, Track& track, TemplateMode mode) {
  Arrangement* source = track.GetArrangement();
  DatabaseObject* root = source != nullptr ? source->GetProject() : nullptr;
  auto* project = new Project;
  auto* arrangement = new Arrangement(token);
  arrangement->SetName(token, GetText(text_id::text_arrangement_template));
  if (source != nullptr) arrangement->SetTickBased(token, source->IsTickBased());
  arrangement->AttachChild(token, *project, nullptr);

  ObjectClipboard clip;
  CollectTracks(token, clip, track, mode);
  {
    TemplateCopyMap map;
    CopyReferencedObjects(token, clip, map);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Commit();
    if (root != nullptr) CopyFurtherDeviceMaps(token, *root, map);
    // Has to follow both copying steps, since mappings added by the second need relinking as well.
    RelinkDefinitions(token, map);
    map.AttachCopies(token, *project);
  }
  if (!clip.Tracks().empty()) {
    // Moves the first track to level 0 and the others along with it: levels 3, 4, 5 become 0, 1,
    // 2.
    const int shift = -clip.Tracks().front()->GetLevel();
    arrangement->PerformAction(token, std::make_unique<InsertTrackAction>(token, clip, *arrangement, nullptr, shift));
  }
  // The insertion above was performed as an undoable action; the template must not start with that
  // step in its history.
  arrangement->History().Clear();
  clip.Clear(token);
  return project;
}

// --- Merging a template ----------------------------------------------------------------

namespace {

// The common steps: the template's first arrangement (others deleted), the
// template's objects merged into the target project, and the compound
// action opened. None when the template holds no tracks.
struct TemplateMerge {
  Arrangement* source = nullptr;
  CompoundAction* compound = nullptr;
  ObjectClipboard clip;
};

// Templates without tracks are refused before anything is changed. On false merge.source stays
// null, so callers return without EndMerge, which would dereference it.
bool BeginMerge(LockToken& token, Arrangement& target, DatabaseObject& project, const wchar_t* name,
                TemplateMerge& merge) {
  auto* first = static_cast<Arrangement*>(project.FindFirst(ObjectType::Arrangement));
  if (first == nullptr || first->FirstTrack() == nullptr) return false;
  for (DatabaseObject* o = project.FindFirst(ObjectType::Arrangement); o != nullptr;) {
    // Fetched before o is destroyed, because the search continues from o.
    DatabaseObject* next = o->FindNextSameType(&project);
    if (o != first) DestroyObject(token, o);
    o = next;
  }
  DatabaseObject* root = target.GetProject();
  if (root == nullptr) return false;
  MergeObjectTree(token, project, *root, MergeOptions{true, true, true, true});
  merge.source = first;
  merge.compound = PerformCompoundAction(target, token);
  if (merge.compound != nullptr) merge.compound->SetName(name);
  return true;
}

// The template's tracks die here, so whatever goes to the target must be a copy or be detached
// from the source first.
void EndMerge(LockToken& token, TemplateMerge& merge) {
  DestroyObject(token, merge.source);
  merge.clip.Clear(token);
}

// Where new template tracks go below a given track: the parent of its chain
// top, moving up while that parent can hold no further plain children.
Track* ParentForNewTracks(Arrangement& arrangement, Track* track) {
  // Steps past parameter tracks to the next other track; a parameter track at the very end is used
  // itself. The loop never makes track null, but the line below needs a track to begin with.
  while (track != nullptr && track->IsParameterTrack() && arrangement.TrackAfter(track) != nullptr)
    track = arrangement.TrackAfter(track);
  Track* parent = track->ChainTop()->GetParent();
  // The climb ends at a group or composite track, at a parent that has no parent itself, or at one
  // that can have child tracks and has no chain child.
  while (parent != nullptr && parent->GetParent() != nullptr && !parent->IsGroupTrack() &&
         !parent->IsCompositeTrack() && (parent->GetChainChild() != nullptr || !parent->CanHaveChildTracks()))
    parent = parent->ChainTop()->GetParent();
  return parent != nullptr ? parent : &arrangement.MasterTrack();
}

// The track after the parent's subtree (none at the end).
Track* AfterSubtree(const Arrangement& arrangement, const Track& parent) {
  if (&parent == &arrangement.MasterTrack()) return nullptr;
  const Track* last = &parent;
  // Deeper tracks that follow belong to the subtree. With the parent at level 1 and then levels 2,
  // 3, 1, last ends on the level 3 track and the second level 1 track is returned.
  for (Track* t = arrangement.TrackAfter(&parent); t != nullptr && t->GetLevel() > parent.GetLevel();
       t = arrangement.TrackAfter(t))
    last = t;
  return arrangement.TrackAfter(last);
}

}  // namespace

void NewTrackFromTemplate(LockToken& token, Arrangement& arrangement, Track* track, DatabaseObject& templateProject) {
  TemplateMerge merge;
  if (!BeginMerge(token, arrangement, templateProject, L"New track from template", merge)) return;
  Arrangement& source = *merge.source;
  if (source.GetFirstChild() != nullptr) {
    auto objects = std::make_unique<TemplateAction>();
    // Detach is what makes GetFirstChild move on; without it the loop would not end. It also keeps
    // these objects from being destroyed with the source in EndMerge.
    while (DatabaseObject* child = source.GetFirstChild()) {
      child->Detach(token);
      objects->Add(child);
    }
    CompoundAction::PerformAndAppendTo(merge.compound, token, arrangement, std::move(objects));
  }
  Track* parent = nullptr;
  Track* before = nullptr;
  if (track == nullptr) {
    arrangement.PlaceNewTrack(token, parent, before);
    // No parent means the top level. The master track stands in, because the parent's level and
    // name are needed below.
    if (parent == nullptr) parent = &arrangement.MasterTrack();
  } else {
    parent = ParentForNewTracks(arrangement, track);
    before = AfterSubtree(arrangement, *parent);
  }
  std::vector<Track*> tops;
  for (Track* t = source.FirstTrack(); t != nullptr; t = source.MasterTrack().NextChild(t)) tops.push_back(t);
  // Each top is inserted before the same track, so the tops keep their order from the template.
  for (Track* top : tops) {
    merge.clip.CopyTracks(token, *top, true, true);
    Track* first = merge.clip.Tracks().front();
    if (first->GetDisplayName().empty()) first->SetName(token, Track::MakeDefaultName(*parent));
    // The shift puts the top one level below the parent: parent at 2 and top at 0 give 3, so a
    // child at level 1 lands at 4.
    auto insert = std::make_unique<InsertTrackAction>(token, merge.clip, arrangement, before,
                                                      parent->GetLevel() - top->GetLevel() + 1);
    // Read before the move below, which leaves insert empty.
    Track* inserted = insert->Copies().front();
    CompoundAction::PerformAndAppendTo(merge.compound, token, arrangement, std::move(insert));
    arrangement.SetFocusTrack(token, inserted->ChainEnd());
  }
  EndMerge(token, merge);
}

void InsertEffectChainFromTemplate(LockToken& token, Arrangement& arrangement, Track& track,
                                   DatabaseObject& templateProject) {
  TemplateMerge merge;
  if (!BeginMerge(token, arrangement, templateProject, L"Insert effect chain from template", merge)) return;
  Track* top = merge.source->FirstTrack();
  if (top->GetChainChild() != nullptr) {
    Track* end = top->ChainEnd();
    // The template's last chain track only stands for the source and is left out, as the given
    // track takes that role. Two effects inserted above a track at level 1 land at 1 and 2, and
    // the track ends at 3.
    for (Track* t = top; t != end; t = t->GetChainChild()) {
      // Each new parent pushes the track one level down: the i-th copy
      // lands at the track's first level + i.
      auto* copy = new Track(token, *t);
      // The level is read anew on each pass because the step before has pushed the track down.
      copy->SetLevel(token, track.GetLevel());
      CompoundAction::PerformAndAppendTo(merge.compound, token, arrangement,
                                         std::make_unique<NewParentTrackAction>(token, copy, &track));
    }
  }
  EndMerge(token, merge);
}

void ReplaceEffectChainFromTemplate(LockToken& token, Arrangement& arrangement, Track& track,
                                    DatabaseObject& templateProject) {
  TemplateMerge merge;
  if (!BeginMerge(token, arrangement, templateProject, L"Replace effect chain from template", merge)) return;
  merge.clip.CopyTracks(token, *merge.source->FirstTrack(), true, false);
  // Going to the chain's end lets the caller pass any track of the chain to be replaced.
  ReplaceEffectChain(token, *track.ChainEnd(), merge.compound, merge.clip);
  EndMerge(token, merge);
}
