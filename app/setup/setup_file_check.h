#pragma once
// Whether an existing setup file can be used as it is. A damaged file would
// read as little or nothing, and the next save would then write the
// settings the program started with over it: its editor profiles and
// everything else it held would be gone for good. Start-up keeps such a
// file beside as a backup and starts from the default text instead.

#include <string>

enum class SetupFileDamage {
  kNone,        // sound, or not there, or not readable at all
  kTooLarge,    // over IniFile::kLargestFile, which reads as empty
  kEmpty,       // nothing after an optional byte-order mark
  kUtf16,       // a UTF-16 byte-order mark: another program's text
  kBinary,      // zero bytes or bytes that are not UTF-8
  kNoEntries,   // no section with a key=value line
  kCutShort,    // without what every written file has, or short of the
                // sections its own counts name
};

// What is wrong with the file at path. Every setup file the program writes
// has [Identity] ApplicationName and [Settings] WindowCount, and the last
// section each count names ([Settings] EditorCount, or SeqProfileCount in
// older files, the last profile's RegionCount, WindowCount): a file without
// one of them was cut short.
SetupFileDamage FindSetupFileDamage(const std::wstring& path);

// Moves the file beside itself, to the first of "Tarvik Damaged 001.ini"
// ... "Tarvik Damaged 999.ini" (for "Tarvik.ini") that is not there, so that
// no earlier backup is overwritten. The backup's path; empty when the file
// could not be moved.
std::wstring KeepDamagedSetupFile(const std::wstring& path);
