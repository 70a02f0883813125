#pragma once
// What an editor window keeps of its profile and which window an opener
// reuses: portable parts of the editor windows.

#include <optional>
#include <string_view>
#include <vector>

class EditorProfile;
class EditorProfileList;
class IniFile;

// "ProfileNo" of the window's section: none when the key is missing or not
// a number; else the profile at that 0-based position, or null (no
// profile) when the number is negative or past the end.
std::optional<EditorProfile*> ReadProfileNumber(IniFile& setup, std::string_view section,
                                                const EditorProfileList& profiles);
// Writes the profile's position when it is in the list; else nothing.
void WriteProfileNumber(IniFile& setup, std::string_view section, const EditorProfileList& profiles,
                        const EditorProfile* profile);

// Of the editor windows (their profiles, in window-list order), the one an
// opener uses for the chosen profile: the first already using it (the
// excepted one too), else the first other than the excepted one; -1 makes a
// new window.
int PickEditorWindow(const std::vector<const EditorProfile*>& windowProfiles, int except,
                     const EditorProfile* chosen);
