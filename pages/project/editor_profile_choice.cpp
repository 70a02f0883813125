/*
 * Picks an editor profile by one walk through the list, returning at once on an ideal match and
 * otherwise remembering the best lesser candidates. The page and window variants share the generic
 * fallback of kind 0 but rank the rest differently. Both return pointers to profiles the list
 * hands out, or null.
 */
#include "pages/project/editor_profile_choice.h"

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"

namespace {

int KindOf(const EditorProfile& profile) { return static_cast<int>(profile.Kind()); }

bool Fits(const EditorProfile& profile, const EditorSetting& setting) {
  // The tests are ranked: embedded decides alone, even for a nested editor or one of kind 4.
  if (setting.embedded) return !profile.HasPlayButton();
  if (setting.nested) return profile.HasTimeRuler();
  if (setting.kind == 4) return profile.HasPlayButton();
  return true;
}

}  // namespace

EditorProfile* ChoosePageEditorProfile(const EditorProfileList& profiles, const EditorSetting& setting) {
  EditorProfile* fallback = nullptr;
  EditorProfile* withRuler = nullptr;
  EditorProfile* fitting = nullptr;
  for (std::size_t i = 0; i < profiles.Count(); ++i) {
    EditorProfile& candidate = profiles.At(i);
    if (KindOf(candidate) == 0 && fallback == nullptr) fallback = &candidate;
    if (KindOf(candidate) != setting.kind || !Fits(candidate, setting)) continue;
    // An embedded editor never gets here with success, since Fits has already refused profiles
    // with a play button; its best result is withRuler.
    if (candidate.HasTimeRuler() && candidate.HasPlayButton()) return &candidate;
    if (candidate.HasTimeRuler() && withRuler == nullptr) withRuler = &candidate;
    if (fitting == nullptr) fitting = &candidate;
  }
  if (withRuler != nullptr) return withRuler;
  return fitting != nullptr ? fitting : fallback;
}

EditorProfile* ChooseWindowEditorProfile(const EditorProfileList& profiles, int kind, bool nested) {
  EditorProfile* fallback = nullptr;
  EditorProfile* remembered = nullptr;
  for (std::size_t i = 0; i < profiles.Count(); ++i) {
    EditorProfile& candidate = profiles.At(i);
    if (KindOf(candidate) != kind) {
      if (KindOf(candidate) == 0 && fallback == nullptr) fallback = &candidate;
      continue;
    }
    // A nested window wants a ruler without a play button, any other window a ruler with one.
    if (candidate.HasTimeRuler() && candidate.HasPlayButton() != nested) return &candidate;
    // At most one replacement happens: once the remembered profile has a ruler, later ones cannot
    // displace it.
    if (remembered == nullptr || (!remembered->HasTimeRuler() && candidate.HasTimeRuler())) remembered = &candidate;
  }
  return remembered != nullptr ? remembered : fallback;
}
