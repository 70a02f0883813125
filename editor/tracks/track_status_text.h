#pragma once
// Why a track does not work as configured, from the status word the
// structure rebuild leaves on it and the state of its plug-in instance: a
// heading ("Error:" or "Warning:") and the explaining paragraphs, shown in
// a hint bubble. The caller holds the project lock.

#include <string>
#include <vector>

class Font;
class HintBubble;
class Track;

// What the instance loader knows of the track's plug-in.
struct InstanceSlotFlags {
  bool couldNotLoad = false;
  bool illegalAction = false;
};

struct TrackStatus {
  std::wstring heading;
  std::vector<std::wstring> paragraphs;
};
TrackStatus DescribeTrackStatus(const Track& track, InstanceSlotFlags slot);

struct HintFonts {
  const Font* text = nullptr;
  const Font* bold = nullptr;
};

// Fills the bubble: 300 × scale pixels wide, the heading in the bold font,
// each part followed by half a line of space.
void TrackStatusText(const Track& track, InstanceSlotFlags slot, HintBubble& bubble, double scale,
                     const HintFonts& fonts);
