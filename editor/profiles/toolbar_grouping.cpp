/*
 * Gives each of the four toolbar groupings its sequence of element ids, with separators, spaces
 * and stretches as elements of their own that may repeat. The sequences are constant arrays;
 * ToolbarGrouping picks one by grouping id and hands out a read-only view of it.
 */
#include "editor/profiles/toolbar_grouping.h"

#include "editor/profiles/toolbar_catalogue.h"

namespace {

using namespace toolbar_element;

// These elements have no constant in the catalogue header. The numbers repeat ids of the catalogue
// table and have to change together with it, as no check here compares the two.
constexpr std::int32_t kMenuBar = 65733, kUndo = 65734, kRedo = 65735;
constexpr std::int32_t kSelect = 65736, kSegment = 65737, kPencil = 65738, kEraser = 65739, kScalpel = 65740;
constexpr std::int32_t kSlide = 65741, kZoomXY = 65742, kParticle = 65745, kSnap = 65746;
constexpr std::int32_t kMouse = 65749, kSegmentTime = 65750;
constexpr std::int32_t kPower = 65759, kStop = 65760, kLoop = 65762, kLoopTime = 65763, kRecord = 65764;
constexpr std::int32_t kMetronome = 65765, kPunchIn = 65766, kPunchOut = 65767, kPunchTime = 65768;
constexpr std::int32_t kPlayCursor = 65769, kTempo = 65770, kCpu = 65771, kMidi = 65772;

// The 22 ids both edit toolbars begin with. It is a macro because one array can't be spliced into
// another's initializer list.
#define TARVIK_EDIT_HEAD                                                                                          \
  kMenuBar, kSeparator, kUndo, kStretch, kStretch, kRedo, kSeparator, kSelect, kStretch, kSegment, kStretch, kPencil, \
      kStretch, kEraser, kStretch, kScalpel, kStretch, kSlide, kStretch, kZoomXY, kStretch, kSeparator

constexpr std::int32_t kSequenceEdit[] = {TARVIK_EDIT_HEAD, kSnap, kMouse, kSeparator, kSegmentTime};
constexpr std::int32_t kSoundEdit[] = {TARVIK_EDIT_HEAD, kParticle, kSeparator, kMouse, kSeparator, kSegmentTime};
#undef TARVIK_EDIT_HEAD

constexpr std::int32_t kTrack[] = {kNewTrackMenu, kStretch,    kStretch, kSeparator, kSlice,      kGlobalSolo,
                                   kGlobalMute,   kGlobalRecord, kSlice, kSeparator, kTrackTagBar};

constexpr std::int32_t kTransport[] = {
    kPower,    kSeparator, kStop,    kStretch,  kStretch,  kStretch,  kPlay,       kStretch, kStretch,
    kStretch,  kLoop,      kLoopTime, kSpace,   kRecord,   kStretch,  kStretch,    kStretch, kMetronome,
    kPunchIn,  kPunchOut,  kPunchTime, kSpace,  kPlayCursor, kTempo,  kSeparator,  kCpu,     kMidi};

// The shared head explains the sizes: 22 + 4 = 26 for the sequence editor and 22 + 5 = 27 for the
// sound editor.
static_assert(std::size(kSequenceEdit) == 26 && std::size(kSoundEdit) == 27);
static_assert(std::size(kTrack) == 11 && std::size(kTransport) == 27);

}  // namespace

// An id that is no grouping, such as 0 or a plain element's id, gives an empty span. The arrays
// are static, so a returned span stays valid for the whole run.
std::span<const std::int32_t> ToolbarGrouping(std::int32_t groupingId) noexcept {
  switch (groupingId) {
    case kSequenceEditGrouping: return kSequenceEdit;
    case kSoundEditGrouping: return kSoundEdit;
    case kTrackGrouping: return kTrack;
    case kTransportGrouping: return kTransport;
    default: return {};
  }
}
