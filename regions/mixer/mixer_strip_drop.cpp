// A strip under a dragged object: the rack takes it wherever the strip
// shows it, so that a drop on the fader or the meter goes to the chain.
#include "gui/widgets/widget_event.h"
#include "gui/windows/drag_image.h"
#include "regions/mixer/mixer_strip.h"

int MixerStrip::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  if (rack_.Parent() != this) return kDragRefuse;
  WidgetEvent inRack = event;
  inRack.x -= rack_.RectRef().x;
  inRack.y -= rack_.RectRef().y;
  return rack_.OnDragOver(inRack, drop, allowedEffects);
}

void MixerStrip::OnDragLeave() {
  if (rack_.Parent() == this) rack_.OnDragLeave();
}
