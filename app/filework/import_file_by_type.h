#pragma once
// Reading any file the program understands into a new, unattached tree of
// objects: the file's content decides the kind. The importers are tried in
// a fixed order: project files, Standard MIDI Files, WAVE and AIFF sounds,
// patch-name scripts, plug-in program and bank files, SysEx files.

#include <functional>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"

class DatabaseObject;
class Preset;

// The imported object itself is the root.
inline constexpr FileStatus kImportedObject = 0;
// The root is a new folder whose children are the imported objects.
inline constexpr FileStatus kImportedIntoFolder = 2;
// The imported object itself: a sound from a file that ends early, which
// holds the data that is there (the user is told, CutShortImportText).
inline constexpr FileStatus kImportedCutShort = 3;

// What the import needs from the plug-in side of the program: numbered
// program presets under a bank preset (none: the bank stays alone).
struct ImportServices {
  std::function<void(LockToken& token, Preset& bank, int programCount)> createProgramPresets;
};

struct ImportRequest {
  // The object the import is meant for (usually the project), or none.
  DatabaseObject* parent = nullptr;
  // A sound file is first copied into the project folder, into the
  // directory that belongs to this folder object.
  const DatabaseObject* copyFolder = nullptr;
  // A sound file that the parent already uses fails with kFileAlreadyImported.
  bool skipImportedSounds = false;
};

// *root receives the new tree (the caller attaches or deletes it); on a
// negative status it may still hold a partial tree. 0, 1 (a project file of
// an older format), kImportedIntoFolder, kImportedCutShort or a negative
// status; -987 when no importer took the file. The caller holds the project
// lock exclusively.
FileStatus ImportFileByType(LockToken& token, const std::wstring& path, const ImportRequest& request,
                            DatabaseObject** root, const ImportServices& services = {});

// A plug-in program or bank file alone, through the bounded preset reader:
// a new, unattached program preset named after its program, or bank preset
// named after the file (a final ".fxb" taken off) with its numbered program
// presets; none for a file that is no valid preset file. The caller holds
// the project lock exclusively.
Preset* ImportPluginPresetFile(LockToken& token, const std::wstring& path, const ImportServices& services = {});

// What the user is told about a file imported with kImportedCutShort.
std::wstring CutShortImportText(const std::wstring& path);

// The file-name part of path without a trailing extension (any case),
// which is removed only when the name is longer than the extension.
std::wstring NameWithoutExtension(const std::wstring& path, std::wstring_view extension);
