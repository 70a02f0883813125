#pragma once
// A subcommand family of the probe program: `probe <family> <args...>`.
// Returns the process exit code: 0 success, 1 a refused input, 2 misuse.

#include <string>
#include <vector>

using ProbeArguments = std::vector<std::wstring>;

int RunSoundProbe(const ProbeArguments& arguments);
int RunProjectProbe(const ProbeArguments& arguments);

// probe sound process OP IN OUT [FIRST COUNT]
int RunSoundProcess(const ProbeArguments& arguments);
// probe sound export IN OUT BITS NORMALIZE [FROM TO LEFT RIGHT]
int RunSoundExport(const ProbeArguments& arguments);
int RunMidiProbe(const ProbeArguments& arguments);
// probe midi import|export ...: -1 when the arguments name neither.
int RunMidiImportProbe(const ProbeArguments& arguments);
int RunPatchesProbe(const ProbeArguments& arguments);
// probe resample IN OUT RATE [QUALITY]
int RunResampleProbe(const ProbeArguments& arguments);
// probe render PROJECT OUT [--from S] [--to S]
int RunRenderProbe(const ProbeArguments& arguments);
// probe project sound-demo OUT SOUND [PLUGIN]
int SaveSoundDemo(const std::wstring& path, const std::wstring& soundPath, const std::wstring& pluginPath,
                  const std::vector<std::wstring>& settings);
// probe project many-sounds OUT FOLDER
int SaveManySounds(const std::wstring& path, const std::wstring& folder, long events);
// probe project editor-demo OUT SOUND
enum class EditorDemoVariant { kPlain, kLane, kLanes };
int SaveEditorDemo(const std::wstring& path, const std::wstring& soundPath, EditorDemoVariant variant);
// probe waveform FILE FIRST COUNT WIDTH
int RunWaveformProbe(const ProbeArguments& arguments);
// probe profiles IN OUT
int RunProfilesProbe(const ProbeArguments& arguments);
// probe project hardware-demo OUT | mappings FILE
int SaveHardwareDemo(const std::wstring& path);
int PrintDeviceMappings(const std::wstring& path);
