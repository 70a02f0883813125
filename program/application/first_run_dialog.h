#pragma once
// The question of a first run: the documents folder was not found, and the
// user chooses between creating it and leaving the program.

#include <string_view>

inline constexpr std::wstring_view kFirstRunCaption = L"Morbrix Tarvik Documents Folder";
inline constexpr std::wstring_view kFirstRunText =
    L"The Tarvik documents folder was not found so this may be the first time you run Tarvik on this PC.\n\n"
    L"Tarvik will create the 'Morbrix Tarvik' subfolder in your main Documents folder.\n"
    L"This folder will contain Tarvik setup files and will be set as the default folder for your projects.";
inline constexpr int kCreateFolderButton = 6;
inline constexpr int kExitButton = 7;
inline constexpr std::wstring_view kCreateFolderLabel = L"Create 'Morbrix Tarvik' documents folder";
inline constexpr std::wstring_view kExitLabel = L"Exit Tarvik";

inline constexpr std::wstring_view kNoDocumentsFolderText = L"Could not locate Documents folder.";

// True when the user chose to create the folder.
bool AskToCreateDocumentsFolder();
// The error shown when the shell names no Documents folder.
void ReportNoDocumentsFolder();
