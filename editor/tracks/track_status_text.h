#pragma once
// Why a track does not work as configured, from the status word the
// structure rebuild leaves on it, the state of its plug-in instance and
// whether it plays anywhere at all (a top-level track without a device): a
// heading ("Error:" or "Warning:") and the explaining paragraphs, shown in
// a hint bubble. The caller holds the project lock.

#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"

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

// The flags of the track's instance slot, from the program's instance
// loader (none known before the program installs the lookup).
using InstanceSlotFlagsLookup = std::function<InstanceSlotFlags(LockToken& token, const Track& track)>;
InstanceSlotFlagsLookup& TheInstanceSlotFlags();
InstanceSlotFlags InstanceSlotFlagsOf(LockToken& token, const Track& track);
// Whether the track has something to say in its status text.
bool HasTrackStatus(const Track& track, InstanceSlotFlags slot);

struct HintFonts {
  const Font* text = nullptr;
  const Font* bold = nullptr;
};

// Fills the bubble: 300 × scale pixels wide, the heading in the bold font,
// each part followed by half a line of space.
void TrackStatusText(const Track& track, InstanceSlotFlags slot, HintBubble& bubble, double scale,
                     const HintFonts& fonts);
