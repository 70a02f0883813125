#pragma once
// The documents folder's tree in creation order, and the default files the
// program carries for three of its folders (RCDATA resources by id).

#include <string_view>

struct DocumentsTreeFolder {
  std::wstring_view name;  // empty: the documents folder itself
  bool inLibrary;          // below "Library" rather than the documents folder
};

inline constexpr DocumentsTreeFolder kDocumentsTree[] = {
    {L"", false},
    {L"Projects", false},
    {L"Library", false},
    {L"Project Templates", true},
    {L"Track Templates", true},
    {L"Hardware Definitions", true},
    {L"Presets", true},
    {L"Setups", true},
    {L"Color Themes", true},
    {L"Note Maps", true},
    {L"Images", true},
    {L"Guides", true},
};

struct DefaultFileResource {
  std::wstring_view folder;
  int resourceId;
  std::wstring_view fileName;
};

inline constexpr DefaultFileResource kDefaultFiles[] = {
    {L"Hardware Definitions", 739, L"Generic Effect Device.tvk"},
    {L"Hardware Definitions", 740, L"Generic GM Instrument.tvk"},
    {L"Hardware Definitions", 741, L"Generic GS Instrument.tvk"},
    {L"Hardware Definitions", 742, L"Generic Monotimbral Instrument.tvk"},
    {L"Hardware Definitions", 743, L"Generic Multitimbral Instrument.tvk"},
    {L"Color Themes", 744, L"Default.ini"},
    {L"Color Themes", 745, L"Nightfall.ini"},
    {L"Color Themes", 746, L"Paper.ini"},
    {L"Note Maps", 747, L"GM Drum Kit.ini"},
};
