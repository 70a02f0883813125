#pragma once
// The two lines an editor view shows when no editor profile fits its
// object.

#include <string_view>

inline constexpr std::wstring_view kNoProfileLine = L"There are no compatible profiles for this editor.";
inline constexpr std::wstring_view kRestoreProfilesLine =
    L"Use the \"Restore Default Editor Profiles\" command in the Setup menu.";
// The margin from the top left corner and the spacing between the lines.
inline constexpr int kNoProfileMargin = 8;
inline constexpr int kNoProfileSpacing = 4;
