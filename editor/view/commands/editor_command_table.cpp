/*
 * Maps a command id to the handler that runs it by one array lookup. The rows list id ranges,
 * MakeTable spreads them at compile time into one entry per id, and EditorCommandOf checks the
 * range before it indexes. Ids that no row covers come out as NotHandled.
 */
#include "editor/view/commands/editor_command_table.h"

#include <array>

namespace {

using C = EditorCommand;

// Both ends are inclusive, so a single id has first equal to last. Ids that share a command stay
// distinguishable, because ExecuteCommand passes the id on to the handler as well.
struct Row {
  int first;
  int last;
  EditorCommand command;
};

// Gaps are meaningful: 33180 to 33184 and 33269, for example, have no row, so ExecuteCommand
// offers them to the track menu instead. Adding a row for such an id takes it away from that menu.
// The order of the rows matters only if two overlap, when the later one wins.
constexpr Row kRows[] = {
    {32919, 32919, C::ProjectProperties},
    {32921, 32921, C::SaveProject},
    {32922, 32922, C::SaveProjectAs},
    {32926, 32926, C::CloseProject},
    {32944, 32944, C::ObjectProperties},
    {32945, 32945, C::ExportArrangementToSound},
    {32946, 32946, C::ExportToMidi},
    {32947, 32947, C::DeactivateBounceTracks},
    {32948, 32948, C::RenderBounceTracks},
    {32949, 32949, C::CloseEditor},
    {32950, 32950, C::ObjectProperties},
    {32951, 32951, C::SaveSound},
    {32952, 32952, C::SaveSoundAs},
    {32953, 32953, C::ExportSound},
    {32954, 32954, C::ExportSoundSelection},
    {32955, 32955, C::CloseEditor},
    {32956, 32956, C::ObjectProperties},
    {32957, 32957, C::ExportToMidi},
    {32958, 32958, C::ExportSelectionToMidi},
    {32959, 32959, C::CloseEditor},
    {33169, 33169, C::SelectAllRange},
    {33170, 33170, C::SelectRangeFromCursor},
    {33171, 33171, C::SelectAllEvents},
    {33172, 33172, C::SelectEventsFromCursor},
    {33173, 33173, C::SelectAllOnTrack},
    {33174, 33174, C::ResetSelection},
    {33175, 33175, C::InvertSelection},
    {33176, 33176, C::SelectShorterThanGrid},
    {33177, 33177, C::SelectLongerThanGrid},
    {33178, 33178, C::SelectOverlapping},
    {33179, 33179, C::SelectEventsInSegment},
    {33185, 33186, C::Insert},
    {33187, 33187, C::InsertTracksLast},
    {33188, 33188, C::ReplaceEffectChain},
    {33193, 33194, C::CutEvents},
    {33195, 33196, C::CopyEvents},
    {33197, 33198, C::Insert},
    {33199, 33200, C::Paste},
    {33201, 33201, C::CutSegment},
    {33202, 33202, C::CopySegment},
    {33203, 33203, C::Insert},
    {33204, 33204, C::Paste},
    {33205, 33205, C::InsertBlank},
    {33206, 33207, C::DeleteEvents},
    {33208, 33208, C::DeleteSegment},
    {33209, 33209, C::CropSegment},
    {33210, 33210, C::BundleEvents},
    {33211, 33211, C::UnbundleEvents},
    {33212, 33213, C::MuteEvents},
    {33214, 33215, C::UnmuteEvents},
    {33216, 33216, C::Quantize},
    {33217, 33217, C::SetLength},
    {33218, 33218, C::EditDialog},
    {33219, 33219, C::RevertTiming},
    {33220, 33220, C::CommitTiming},
    {33221, 33221, C::ResetStretch},
    {33222, 33225, C::EditDialog},
    {33226, 33226, C::InvertNotes},
    {33227, 33227, C::ReverseNotes},
    {33228, 33228, C::InvertVelocities},
    {33229, 33229, C::ReverseVelocities},
    {33230, 33235, C::Consumed},
    {33236, 33236, C::FindMatchingScale},
    {33237, 33237, C::StripSilence},
    {33238, 33238, C::Crossfade},
    {33239, 33239, C::Split},
    {33240, 33240, C::Merge},
    {33241, 33241, C::EditDialog},
    {33242, 33242, C::Clone},
    {33243, 33243, C::Crop},
    {33244, 33244, C::CloneCrop},
    {33245, 33245, C::SysExToPreset},
    {33246, 33246, C::SysExToOnePreset},
    {33247, 33247, C::SysExToPresets},
    {33248, 33249, C::PointsToBars},
    {33250, 33251, C::PointsToLines},
    {33252, 33253, C::PointsToSplines},
    {33254, 33254, C::ResetSplineBackward},
    {33255, 33255, C::ResetSplineForward},
    {33256, 33257, C::InvertPoints},
    {33258, 33259, C::ReversePoints},
    {33260, 33260, C::ToSplineCurve},
    {33261, 33261, C::SplineCurveToLines},
    {33262, 33262, C::ToGridPoints},
    {33263, 33263, C::OpenEvent},
    {33264, 33264, C::EditDialog},
    {33265, 33265, C::OpenEvent},
    {33266, 33267, C::EditDialog},
    {33268, 33268, C::OpenEvent},
    {33270, 33276, C::ProcessSound},
    {33277, 33277, C::FollowFocusTrack},
    {33278, 33278, C::FollowControlSurface},
    {33279, 33279, C::FollowPlayCursor},
    {33280, 33280, C::LinkCursors},
    {33281, 33281, C::ProfileProperties},
    {33286, 33286, C::SelectAllMarkers},
    {33295, 33295, C::SelectAllTempo},
    {33340, 33340, C::CursorToSelectionStart},
    {33341, 33341, C::CursorToSelectionEnd},
    {33366, 33374, C::Tool},
    {33440, 33440, C::SelectPlayTarget},
    {33441, 33441, C::StartOrStop},
    {33442, 33442, C::Stop},
    {33443, 33443, C::Play},
    {33444, 33444, C::LocatePreviousGrid},
    {33445, 33445, C::LocateNextGrid},
    {33446, 33446, C::LocatePreviousPoint},
    {33447, 33447, C::LocateNextPoint},
};

// The last id counts too, hence the plus one: 33447 - 32919 + 1 gives 529 entries.
constexpr std::size_t kSize = kLastEditorCommand - kFirstEditorCommand + 1;

// One byte per id of the range.
constexpr std::array<EditorCommand, kSize> MakeTable() {
  std::array<EditorCommand, kSize> table{};
  // Value initialization leaves the enumerator with value 0, ProjectProperties, in each entry, so
  // the gaps must be set to NotHandled before the rows are written.
  for (EditorCommand& entry : table) entry = C::NotHandled;
  // The row 33366 to 33374, for example, fills indexes 447 to 455 with Tool.
  for (const Row& row : kRows)
    for (int id = row.first; id <= row.last; ++id) table[static_cast<std::size_t>(id - kFirstEditorCommand)] = row.command;
  return table;
}

// Being constexpr, the table is built by the compiler, and a row with an id outside the range
// fails the build instead of writing past the array.
constexpr std::array<EditorCommand, kSize> kTable = MakeTable();
// Holds as long as EditorCommand keeps its one-byte underlying type.
static_assert(sizeof(kTable) == kSize);

}  // namespace

EditorCommand EditorCommandOf(int id) noexcept {
  // Must come before the subtraction: an id below the first would turn negative and become a huge
  // index in the cast.
  if (id < kFirstEditorCommand || id > kLastEditorCommand) return C::NotHandled;
  return kTable[static_cast<std::size_t>(id - kFirstEditorCommand)];
}
