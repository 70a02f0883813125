#pragma once
// Finds plug-in DLLs and sound files that moved, by file name: plug-in
// mappings and sounds whose files are missing get the path of a file of the
// same name found in the plug-in scan folders or in a folder the user
// chooses. Nothing is created, moved or deleted on disk.
//
// A plug-in file found by name is bound only when the identity check
// confirms that it is the plug-in the mapping stored (its unique id), so a
// foreign DLL that happens to carry the name is never bound to a project.
//
// GUI thread; every change takes the project lock exclusively for that change
// only (re-entrant when the caller already holds it).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/project_lock.h"

class DatabaseObject;
class DeviceMap;

// Whether the DLL at path is the plug-in with that unique id (for a shell
// plug-in: one of its sub-plug-ins). An empty check binds nothing.
using PluginIdentityCheck = std::function<bool(const std::wstring& path, std::int32_t uniqueId)>;

// The program's check: the DLL is loaded as an unshared instance through the
// process's instance library, asked for the stored id as its shell
// sub-plug-in, and its unique id compared; false without a library. With a
// scan log path, the file is named in the scan log while it loads, so that a
// plug-in that takes the program down is quarantined at the next start. A
// file on the quarantine list (read when the check is made) is never loaded:
// the check says false.
PluginIdentityCheck LoadedPluginIdentityCheck(std::wstring scanLogPath = std::wstring(),
                                              const std::wstring& quarantineListPath = std::wstring());

// The mappings waiting for a file, keyed by the exact stored file name.
using PendingPluginFiles = std::multimap<std::wstring, DeviceMap*>;

// Sub-folders are entered down to this depth below the start folder (0).
inline constexpr int kMissingPluginSearchDepth = 4;

// Whether a mapping waits for its plug-in file: a plug-in mapping marked
// missing whose stored file name is longer than four characters.
bool IsMissingPluginMapping(const DatabaseObject& object);
// Adds every missing plug-in mapping below root (pre-order; root itself too).
void CollectMissingPluginFiles(const DatabaseObject& root, PendingPluginFiles& pending);

// One folder and its sub-folders down to kMissingPluginSearchDepth; found
// entries leave the set.
void SearchFolderForPluginFiles(LockToken& token, PendingPluginFiles& pending, const std::wstring& folder, int depth,
                                const PluginIdentityCheck& check);

// Every missing plug-in below root, searched in the scan folders in order
// until nothing is pending.
void SearchMissingPluginFiles(LockToken& token, DatabaseObject& root, const std::vector<std::wstring>& scanFolders,
                              const PluginIdentityCheck& check);

// The missing plug-in mappings among the objects of an object list, in one
// folder and its sub-folders.
void SearchMissingPluginFilesInFolder(const std::vector<DatabaseObject*>& objects, const std::wstring& folder,
                                      const PluginIdentityCheck& check);

// The missing sounds among the objects of an object list, in that folder
// only (not its sub-folders); a sound that gets a file is loaded from it.
void SearchMissingSoundFilesInFolder(const std::vector<DatabaseObject*>& objects, const std::wstring& folder);
