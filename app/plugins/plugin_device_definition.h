#pragma once
// Device definitions and mappings built from plug-in files. A plug-in's
// channel layouts are probed against the fixed configuration table; each
// configuration it takes becomes a mapping ("Reverb", "Reverb | Mono"),
// and plug-ins with several pins, MIDI channels or a side chain also get a
// numbered folder of mappings ("Synth #1" with "Synth #1 MIDI 01" ...). A
// new definition gets the plug-in's programs, parameters and, for an
// instrument, its MIDI parameters.
//
// GUI thread (or the scan dialog's import on it); the caller holds the
// project lock exclusively. Every instance loaded here is unshared and
// released before the call returns.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"

class DatabaseObject;
class HostedDevice;

// Which variants are made, and whether a repeated import gets numbered.
struct PluginDefinitionOptions {
  bool numberDuplicates = false;
  bool stereoVariants = true;
  bool surroundVariants = false;
};

// The objects of one plug-in instance in folder (which lies in a project);
// top-level objects made are marked selected in view (may be null). True
// when at least one mapping was made.
bool BuildPluginDeviceDefinition(LockToken& token, HostedDevice& instance, std::int32_t uniqueId,
                                 const PluginDefinitionOptions& options, DatabaseObject& folder, const void* view);

// Loads the file (every sub-plug-in of a shell) through the process's
// instance library and builds each; the number of plug-ins that got
// mappings. failed (may be null) tells whether a plug-in failed on the way.
std::int32_t CreatePluginDeviceDefinitions(LockToken& token, const std::wstring& path, bool skipBridgeStubs,
                                           const PluginDefinitionOptions& options, DatabaseObject& folder,
                                           const void* view, bool* failed);

// Whether a project holds a mapping with audio channels whose audio output
// has more than two channels.
bool ProjectHasSurroundMapping(const DatabaseObject& project);

// The "Import Plugin..." command: each file into folder, then one error
// text for the files that failed (given to report; nothing when all loaded).
// With a scan log path each file is named in the scan log while it loads,
// so that one that takes the program down is quarantined at the next start.
void ImportPluginFiles(const std::vector<std::wstring>& paths, DatabaseObject& folder, const void* view,
                       const std::function<void(const std::wstring&)>& report,
                       const std::wstring& scanLogPath = std::wstring());
// That error text for f failures among n files, x of them 32-bit images;
// the file name is the first failed one's.
std::wstring PluginImportFailureText(std::int32_t failures, std::int32_t files, std::int32_t x86,
                                     const std::wstring& firstFailedName);
