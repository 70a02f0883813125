/*
 * Accepts the call and ignores it, so shared callers still link.
 */
#include "pages/windows/stickie_note_opener.h"

void OpenStickieNote(DatabaseObject* /*object*/) {}
