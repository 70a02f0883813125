#include "actions/samples/sample_insert_blank_action.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sounds/sound.h"

SampleInsertBlankAction::SampleInsertBlankAction(LockToken& token, Sound& sound, std::int64_t position,
                                                 std::int64_t count)
    : SampleSegmentAction(token, sound, position, count, &SampleInsertBlankAction::InsertBlank,
                          &SampleInsertBlankAction::RemoveRange, token, sound, std::max<std::int64_t>(position, 0),
                          std::max<std::int64_t>(count, 0)) {
  SetName(GetText(text_id::edit_InsertBlank));
  AddEmptyCopies();
}
