/*
 * Gives a channel layout its display name, from a fixed table first and otherwise from its channel
 * count.
 */
#include "devices/audio/channel_layout_names.h"

std::wstring ChannelLayoutName(ChannelLayout layout) {
  using namespace channel_layout;
  switch (layout) {
    case kMono: return L"Mono";
    case kStereo: return L"Stereo";
    case kLcr: return L"LCR";
    case kQuad: return L"Quad Surround (4.0)";
    case kSurround50: return L"5.0 Surround";
    case kSurround51: return L"5.1 Surround";
    case kSurround61: return L"6.1 Surround";
    case kSurround71: return L"7.1 Surround";
    default: break;
  }
  // Only layouts without speaker bits get here a count name: 0x0A000000 gives "10.0".
  if (layout != 0 && SpeakerMask(layout) == 0) return std::to_wstring(ChannelCount(layout)) + L".0";
  return std::wstring();
}
