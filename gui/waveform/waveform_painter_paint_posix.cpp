// The host tree has no device contexts: painting only computes the columns.
#include "gui/waveform/waveform_painter.h"

void WaveformPainter::Paint(Painter&, LockToken& token, const Sound& sound, std::int32_t channel,
                            const SoundEvent* event, const Rect&) {
  Update(token, sound, channel, event);
}
void WaveformPainter::DrawBipolar(Painter&, const Rect&) {}
void WaveformPainter::DrawRectified(Painter&, const Rect&) {}
