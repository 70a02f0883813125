#pragma once
// The add-track menu of an arrangement editor: a new track, the copied
// tracks after the last one, and the track templates of the application.

class MenuBuilder;

namespace add_track_menu {

inline constexpr int kAddTrack = 32964;
inline constexpr int kTemplateCaption = 32965;
inline constexpr int kInsertTracksLast = 33187;
inline constexpr int kFirstTemplate = 33456;
inline constexpr int kLastTemplate = 0xefff;

// The items; the templates through the program's list.
void Build(MenuBuilder& menu, bool clipboardHoldsTracks);

}  // namespace add_track_menu
