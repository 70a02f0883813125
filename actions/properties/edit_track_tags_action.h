#pragma once
// The tag definitions of an arrangement and the tag masks of its tracks.
// The Track Tags dialog and the tracks region fill the action before it is
// performed.

#include <array>
#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "model/arrangement/arrangement.h"

class EditTrackTagsAction : public EditAction {
 public:
  EditTrackTagsAction();

  // Counts of -1 leave the definitions as they are.
  void SetDefinitions(int oldCount, const std::array<TagDefinition, kMaxTags>& oldDefinitions, int newCount,
                      const std::array<TagDefinition, kMaxTags>& newDefinitions);
  void AddTrack(Track* track, std::uint32_t newMask);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Apply(LockToken& token, Sequence& owner, bool newValues);

  int oldCount_ = -1;
  int newCount_ = -1;
  std::array<TagDefinition, kMaxTags> oldDefinitions_{};
  std::array<TagDefinition, kMaxTags> newDefinitions_{};
  std::vector<Track*> tracks_;
  std::vector<std::uint32_t> oldMasks_;
  std::vector<std::uint32_t> newMasks_;
};
