/*
 * Picks a profile in one pass over the list, returning at once on a full match and otherwise using
 * the first fallbacks noted on the way.
 */
#include "regions/embedded/embedded_profile_choice.h"

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/editor_profile.h"

EditorProfile* ChooseEmbeddedProfile(const EditorProfileList& profiles, int kind, bool sharedTimeline) {
  EditorProfile* generic = nullptr;
  EditorProfile* firstFitting = nullptr;
  for (std::size_t i = 0; i < profiles.Count(); ++i) {
    EditorProfile& candidate = profiles.At(i);
    const int candidateKind = static_cast<int>(candidate.Kind());
    if (candidateKind == 0) {
      if (generic == nullptr) generic = &candidate;
      continue;
    }
    if (candidateKind != kind || candidate.HasPlayButton()) continue;
    // A ruler goes with an unshared axis, so unequal flags are the match.
    if (candidate.HasTimeRuler() != sharedTimeline) return &candidate;
    if (firstFitting == nullptr) firstFitting = &candidate;
  }
  return firstFitting != nullptr ? firstFitting : generic;
}
