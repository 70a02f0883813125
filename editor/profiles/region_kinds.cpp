/*
 * Maps region kinds to their setup keys and names through one table, and creates descriptors from
 * either an id or a stored key. The key factory resolves a key to an id and leaves construction to
 * the id factory, so the choice of class is made in one place. Table position and enum value are
 * tied together: a kind's row sits at its id minus one, and only the order of the rows links the
 * two.
 */
#include "editor/profiles/region_kinds.h"

#include "editor/profiles/channels_region_type.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/profiles/event_list_region_type.h"
#include "editor/profiles/format_region_type.h"
#include "editor/profiles/mixer_region_type.h"
#include "editor/profiles/navigator_region_type.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "editor/profiles/time_ruler_region_type.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/profiles/velocity_region_type.h"

namespace {

// Both views point at string literals, so what RegionKindKey and RegionKindName return stays valid
// for the whole run.
struct KindRow {
  std::string_view key;
  std::wstring_view name;
};

// By type id, from 1.
constexpr KindRow kKinds[kRegionKindCount] = {
    {"Space", L"Space"},         {"Toolbar", L"Toolbar"},
    {"TimeRuler", L"Timeline ruler"}, {"Navigator", L"Navigator"},
    {"Scrollbar", L"Scrollbar"}, {"Format", L"Format"},
    {"Tracks", L"Tracks"},       {"EmbeddedEditor", L"Embedded editor"},
    {"Mixer", L"Mixer"},         {"Notes", L"Notes"},
    {"Velocity", L"Velocity"},   {"Curve", L"Curve"},
    {"Channels", L"Channels"},   {"EventList", L"Event list"},
};

// Ids start at 1 and the table at 0: kNotes, id 10, reads kKinds[9], "Notes". Anything outside 1
// to 14 gives null, which the two callers turn into an empty view.
const KindRow* RowOf(RegionKind kind) noexcept {
  const int id = static_cast<int>(kind);
  return id >= 1 && id <= kRegionKindCount ? &kKinds[id - 1] : nullptr;
}

constexpr int kCurveProfileKind = 3;

}  // namespace

std::string_view RegionKindKey(RegionKind kind) noexcept {
  const KindRow* row = RowOf(kind);
  return row != nullptr ? row->key : std::string_view();
}

std::wstring_view RegionKindName(RegionKind kind) noexcept {
  const KindRow* row = RowOf(kind);
  return row != nullptr ? row->name : std::wstring_view();
}

std::unique_ptr<RegionType> RegionTypeFactoryById(int typeId) {
  // The range test comes before the cast, so the switch sees only declared kinds. It has no
  // default; a kind added to the enum without a case here would reach the final return and give
  // null.
  if (typeId < 1 || typeId > kRegionKindCount) return nullptr;
  switch (static_cast<RegionKind>(typeId)) {
    case RegionKind::kSpace:
      return std::make_unique<SpaceRegionType>();
    case RegionKind::kToolbar:
      return std::make_unique<ToolbarRegionType>();
    case RegionKind::kScrollbar:
      return std::make_unique<ScrollbarRegionType>();
    case RegionKind::kTracks:
      return std::make_unique<TracksRegionType>();
    case RegionKind::kEventList:
      return std::make_unique<EventListRegionType>();
    case RegionKind::kNavigator:
      return std::make_unique<NavigatorRegionType>();
    case RegionKind::kTimeRuler:
      return std::make_unique<TimeRulerRegionType>();
    case RegionKind::kFormat:
      return std::make_unique<FormatRegionType>();
    case RegionKind::kNotes:
      return std::make_unique<NotesRegionType>();
    case RegionKind::kVelocity:
      return std::make_unique<VelocityRegionType>();
    case RegionKind::kCurve:
      return std::make_unique<CurveRegionType>();
    case RegionKind::kChannels:
      return std::make_unique<ChannelsRegionType>();
    case RegionKind::kEmbeddedEditor:
      return std::make_unique<EmbeddedEditorRegionType>();
    case RegionKind::kMixer:
      return std::make_unique<MixerRegionType>();
  }
  return nullptr;
}

std::unique_ptr<RegionType> RegionTypeFactory(int profileKind, std::string_view key) {
  // The comparison is exact, so "notes" finds nothing. Neither of the older keys handled below
  // appears in the table, so they can't hide a current one.
  for (int id = 1; id <= kRegionKindCount; ++id)
    if (kKinds[id - 1].key == key) return RegionTypeFactoryById(id);
  if (key == "PianoRoll") return RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes));
  if (key == "Meter")
    return RegionTypeFactoryById(static_cast<int>(profileKind == kCurveProfileKind ? RegionKind::kCurve
                                                                                     : RegionKind::kVelocity));
  return nullptr;
}
