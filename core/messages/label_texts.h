#pragma once
// The program's constant labels: names of editor regions and event kinds,
// event-list columns and the short words of read-outs and toolbars.

// Region names.
inline constexpr wchar_t kLabelToolbar[] = L"Toolbar";
inline constexpr wchar_t kLabelTimelineRuler[] = L"Timeline Ruler";
inline constexpr wchar_t kLabelNavigator[] = L"Navigator";
inline constexpr wchar_t kLabelScrollbar[] = L"Scrollbar";
inline constexpr wchar_t kLabelTracks[] = L"Tracks";
inline constexpr wchar_t kLabelEmbeddedEditor[] = L"Embedded Editor";
inline constexpr wchar_t kLabelMixer[] = L"Mixer";
inline constexpr wchar_t kLabelVelocity[] = L"Velocity";
inline constexpr wchar_t kLabelCurve[] = L"Curve";
inline constexpr wchar_t kLabelChannels[] = L"Channels";
inline constexpr wchar_t kLabelEventList[] = L"Event List";

// Event list.
inline constexpr wchar_t kLabelUnknown[] = L"Unknown";
inline constexpr wchar_t kLabelMarker[] = L"Marker";
inline constexpr wchar_t kLabelTempo[] = L"Tempo";
inline constexpr wchar_t kLabelSeq[] = L"Seq";
inline constexpr wchar_t kLabelSound[] = L"Sound";
inline constexpr wchar_t kLabelNote[] = L"Note";
inline constexpr wchar_t kLabelPoint[] = L"Point";
inline constexpr wchar_t kLabelParam[] = L"Param";
inline constexpr wchar_t kLabelSysEx[] = L"SysEx";
inline constexpr wchar_t kLabelOffset[] = L"Offset";
inline constexpr wchar_t kLabelSize[] = L"Size";
inline constexpr wchar_t kLabelNoData[] = L"No data";
inline constexpr wchar_t kLabelNonCommercialFormat[] = L"Non-Commercial format";
inline constexpr wchar_t kLabelNonRealTimeFormat[] = L"Non-Real-Time format";
inline constexpr wchar_t kLabelRealTimeFormat[] = L"Real-Time format";
inline constexpr wchar_t kLabelUnrecognizedFormat[] = L"Unrecognized format";

// Labels.
inline constexpr wchar_t kLabelUnavailable[] = L"Unavailable";
inline constexpr wchar_t kLabelOpen[] = L"Open";
inline constexpr wchar_t kLabelOpenInScreen[] = L"Open in screen";
inline constexpr wchar_t kLabelUnrecognizedManufacturer[] = L"Unrecognized manufacturer";
inline constexpr wchar_t kLabelMidiChannel[] = L"MIDI channel";
inline constexpr wchar_t kLabelTranspose[] = L"Transpose";
inline constexpr wchar_t kLabelRandomTiming[] = L"Rnd. Timing";
inline constexpr wchar_t kLabelRandomVelocity[] = L"Rnd. Velocity";
inline constexpr wchar_t kLabelProfilingWaveform[] = L"Profiling waveform...";
inline constexpr wchar_t kLabelIoLatency[] = L"I/O latency";
inline constexpr wchar_t kLabelIoResolution[] = L"I/O resolution";
inline constexpr wchar_t kLabelContainsSysEx[] = L"Contains a MIDI SysEx message ({} bytes)";
inline constexpr wchar_t kLabelContainsPluginProgram[] = L"Contains a plugin program file ({} bytes)";
inline constexpr wchar_t kLabelContainsPluginBank[] = L"Contains a plugin bank file ({} bytes)";
inline constexpr wchar_t kLabelLinksToLocalBank[] = L"Links to a local plugin bank stored on the track.";
inline constexpr wchar_t kLabelCopying[] = L"Copying";
inline constexpr wchar_t kLabelCopySegment[] = L"Copy segment";
inline constexpr wchar_t kLabelSnap[] = L"Snap";
inline constexpr wchar_t kLabelBar[] = L"Bar";
inline constexpr wchar_t kLabelUndo[] = L"Undo";
inline constexpr wchar_t kLabelRedo[] = L"Redo";
inline constexpr wchar_t kLabelFile[] = L"file";
inline constexpr wchar_t kLabelFiles[] = L"files";
inline constexpr wchar_t kLabelEditor[] = L"Editor";
inline constexpr wchar_t kLabelGain[] = L"Gain";
inline constexpr wchar_t kLabelGroup[] = L"Group";
inline constexpr wchar_t kLabelBounce[] = L"Bounce";
inline constexpr wchar_t kLabelPan[] = L"Pan";
inline constexpr wchar_t kLabelSend[] = L"Send";
inline constexpr wchar_t kLabelNotes[] = L"Notes";
inline constexpr wchar_t kLabelNewBank[] = L"New bank";
inline constexpr wchar_t kLabelLeft[] = L"L";
inline constexpr wchar_t kLabelRight[] = L"R";
inline constexpr wchar_t kLabelIn[] = L"in";
inline constexpr wchar_t kLabelOut[] = L"out";
inline constexpr wchar_t kLabelObjects[] = L"objects";
inline constexpr wchar_t kLabelFolder[] = L"folder";
inline constexpr wchar_t kLabelFolders[] = L"folders";
inline constexpr wchar_t kLabelPreset[] = L"Preset";
inline constexpr wchar_t kLabelParameters[] = L"Parameters";
