/*
 * Holds the toolbar elements in one constant table and searches it row by row, from key to id and
 * from id to row. The table is also the list handed to callers, so headings and groupings sit
 * among the elements and the lookups have to step around them. Id 0 and an empty key therefore
 * double as the answers for "not found".
 */
#include "editor/profiles/toolbar_catalogue.h"

#include <algorithm>

#include "core/text/text_compare.h"

namespace {

// Three sorts of rows share the table: a heading has id 0 and no key, a grouping has an id but no
// key, an element has both. The ids have gaps (65746 is followed by 65749), so a row can't be
// computed from an id.
constexpr ToolbarCatalogueEntry kCatalogue[] = {
    {0, L"Default groupings", {}},
    {65718, L"Sequence edit toolbar", {}},
    {65719, L"Sound edit toolbar", {}},
    {65720, L"Track toolbar", {}},
    {65721, L"Transport toolbar", {}},
    {0, L"Layout", {}},
    {65722, L"Editor profile bar", "EditorBar"},
    {65723, L"Separator", "Separator"},
    {65724, L"Space", "Space"},
    {65725, L"Slice button", "Slice"},
    {65726, L"Stretch button", "Stretch"},
    {65727, L"Align to center", "CenterAlign"},
    {65728, L"Align to right", "RightAlign"},
    {0, L"Region toggles", {}},
    {65729, L"Navigator", "RegionNavigator"},
    {65730, L"Marker", "RegionMarker"},
    {65731, L"Tempo", "RegionTempo"},
    {65732, L"Velocity", "RegionVelocity"},
    {0, L"Edit", {}},
    {65733, L"Local menu bar", "LocalMenuBar"},
    {65734, L"Undo", "Undo"},
    {65735, L"Redo", "Redo"},
    {65736, L"Select tool", "ToolSelect"},
    {65737, L"Segment tool", "ToolSegment"},
    {65738, L"Pencil tool", "ToolPencil"},
    {65739, L"Eraser tool", "ToolEraser"},
    {65740, L"Scalpel tool", "ToolScalpel"},
    {65741, L"Slide tool", "ToolSlide"},
    {65742, L"Zoom X/Y tool", "ToolZoomXY"},
    {65743, L"Zoom X tool", "ToolZoomX"},
    {65744, L"Zoom Y tool", "ToolZoomY"},
    {65745, L"Particle zoom", "ZoomParticle"},
    {65746, L"Snap/grid value", "Snap"},
    {65749, L"Mouse cursor", "MouseCursor"},
    {65750, L"Segment time range", "SegmentTime"},
    {0, L"Track", {}},
    {65751, L"New track", "NewTrackMenu"},
    {65752, L"Global solo", "GlobalSolo"},
    {65753, L"Global mute", "GlobalMute"},
    {65754, L"Global record", "GlobalRecord"},
    {65755, L"Track tag bar", "TrackTagBar"},
    {0, L"Transport", {}},
    {65759, L"Power on/off", "Power"},
    {65760, L"Stop", "Stop"},
    {65761, L"Play", "Play"},
    {65762, L"Loop on/off", "Loop"},
    {65763, L"Loop time range", "LoopTime"},
    {65764, L"Record on/off", "Record"},
    {65765, L"Metronome on/off", "Metronome"},
    {65766, L"Punch in on/off", "PunchIn"},
    {65767, L"Punch out on/off", "PunchOut"},
    {65768, L"Punch time range", "PunchTime"},
    {65769, L"Play cursor", "PlayCursor"},
    {65770, L"Time signature & Tempo", "TempoCursor"},
    {65771, L"Performance indicator", "CPUStatus"},
    {65772, L"MIDI indicator", "MIDIStatus"},
};

}  // namespace

// Counts headings and groupings too, so adding or dropping any row means changing this number.
static_assert(std::size(kCatalogue) == 56);

// The span views static storage, so it stays valid for the whole run and nothing is copied.
std::span<const ToolbarCatalogueEntry> ToolbarCatalogue() noexcept { return kCatalogue; }

// "undo" gives 65734. Rows without a key are skipped, or an empty key would match the first
// grouping and return its id.
std::int32_t ToolbarElementForKey(std::string_view key) noexcept {
  for (const ToolbarCatalogueEntry& entry : kCatalogue)
    if (entry.id != 0 && !entry.key.empty() && EqualsIgnoringAsciiCase(entry.key, key)) return entry.id;
  return 0;
}

// The six headings share id 0; the id != 0 test keeps a lookup of 0 from returning the first of
// them.
const ToolbarCatalogueEntry* ToolbarCatalogueEntryFor(std::int32_t id) noexcept {
  const auto found = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                  [&](const ToolbarCatalogueEntry& entry) { return id != 0 && entry.id == id; });
  return found != std::end(kCatalogue) ? &*found : nullptr;
}

// A grouping has a row but no key, so 65719 gives an empty view just as an unknown id does.
std::string_view ToolbarElementKey(std::int32_t id) noexcept {
  const ToolbarCatalogueEntry* entry = ToolbarCatalogueEntryFor(id);
  return entry != nullptr ? entry->key : std::string_view();
}
