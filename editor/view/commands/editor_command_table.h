#pragma once
// Which handler of the editor view a command id of the editor's range
// (32919 to 33447) runs. Ids outside the range, and the ids inside it that
// the view leaves to the track menu and the frame, give NotHandled.

#include <cstdint>

enum class EditorCommand : std::uint8_t {
  // File and project.
  ProjectProperties,
  SaveProject,
  SaveProjectAs,
  CloseProject,
  ObjectProperties,
  ExportArrangementToSound,
  ExportToMidi,
  ExportSelectionToMidi,
  DeactivateBounceTracks,
  RenderBounceTracks,
  CloseEditor,
  SaveSound,
  SaveSoundAs,
  ExportSound,
  ExportSoundSelection,
  // View and profile.
  FollowFocusTrack,
  FollowControlSurface,
  FollowPlayCursor,
  LinkCursors,
  ProfileProperties,
  Consumed,  // snap, nudge and shuffle: taken without effect
  // Tools: the tool is the id minus 33365.
  Tool,
  // Cursor and transport.
  CursorToSelectionStart,
  CursorToSelectionEnd,
  SelectPlayTarget,
  StartOrStop,
  Stop,
  Play,
  LocatePreviousGrid,
  LocateNextGrid,
  LocatePreviousPoint,
  LocateNextPoint,
  // Selection.
  SelectAllRange,
  SelectRangeFromCursor,
  SelectAllEvents,
  SelectEventsFromCursor,
  SelectAllOnTrack,
  ResetSelection,
  InvertSelection,
  SelectShorterThanGrid,
  SelectLongerThanGrid,
  SelectOverlapping,
  SelectEventsInSegment,
  SelectAllMarkers,
  SelectAllTempo,
  // Clipboard.
  CutEvents,
  CopyEvents,
  CutSegment,
  CopySegment,
  InsertBlank,
  ReplaceEffectChain,
  Insert,
  InsertTracksLast,
  Paste,
  // Event edits.
  DeleteEvents,
  DeleteSegment,
  CropSegment,
  BundleEvents,
  UnbundleEvents,
  MuteEvents,
  UnmuteEvents,
  Quantize,
  SetLength,
  RevertTiming,
  CommitTiming,
  ResetStretch,
  InvertNotes,
  InvertVelocities,
  ReverseNotes,
  ReverseVelocities,
  StripSilence,
  Crossfade,
  Split,
  Merge,
  Clone,
  Crop,
  CloneCrop,
  PointsToBars,
  PointsToLines,
  PointsToSplines,
  ResetSplineBackward,
  ResetSplineForward,
  InvertPoints,
  ReversePoints,
  ToSplineCurve,
  SplineCurveToLines,
  ToGridPoints,
  FindMatchingScale,
  SysExToPreset,
  SysExToOnePreset,
  SysExToPresets,
  OpenEvent,
  // Dialogs of the edit menu and the event properties, opened through the
  // program's dialog seam with the command id.
  EditDialog,
  // Sound processing of the selected range.
  ProcessSound,
  NotHandled,
};

inline constexpr int kFirstEditorCommand = 32919;
inline constexpr int kLastEditorCommand = 33447;

EditorCommand EditorCommandOf(int id) noexcept;
