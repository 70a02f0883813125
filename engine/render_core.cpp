/*
 * Resyncs each active player whose event is the changed one, compared by pointer.
 */
#include "engine/render_core.h"

void RenderCore::OnEventExtentChanged(LockToken& token, const Event* event) {
  for (EventPlayer* player : activePlayers)
    if (player->event == event) player->Resync(token);
}
