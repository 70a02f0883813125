#include "actions/samples/sample_insert_blank_action.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sounds/sound.h"

SampleInsertBlankAction::SampleInsertBlankAction(LockToken& token, Sound& sound, std::int64_t position,
                                                 std::int64_t count)
    : SampleDataAction(token, sound, position, count), events_(token, sound, First(), RangeLength()) {
  SetName(GetText(text_id::edit_InsertBlank));
  AddEmptyCopies();
}

bool SampleInsertBlankAction::DoRedo(LockToken& token, Sequence& owner) {
  events_.DoRedo(token, owner);
  events_.SetDone(true);
  InsertBlank(token, AsSound(owner));
  return true;
}

bool SampleInsertBlankAction::DoUndo(LockToken& token, Sequence& owner) {
  events_.DoUndo(token, owner);
  events_.SetDone(false);
  RemoveRange(token, AsSound(owner));
  return true;
}
