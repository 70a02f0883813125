/*
 * Inverts the flag's value at run time, so DoUndo can simply run the same step again.
 */
#include "actions/tracks/track_flag_toggle.h"

TrackFlagToggle::TrackFlagToggle(Track* track, Field field, Setter setter, const std::wstring& name)
    : track_(track), field_(field), setter_(setter) {
  SetName(name);
}

bool TrackFlagToggle::DoRedo(LockToken& token, Sequence&) {
  (track_->*setter_)(token, !(track_->Properties().*field_));
  return true;
}
