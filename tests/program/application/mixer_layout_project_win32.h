#pragma once
// An eight-track project for the Mixer pane's layout check: mono, stereo
// and 5.1 tracks on the audio interface, a bus return, an effect chain (a
// stereo host and the track at its end), and two more, every track with
// gain and a meter; and the strips a mixer panel of the given height lays
// out for it, computed with the pane's own layout code.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/program_process_win32.h"

namespace tarvik_test {

// One strip of the computed table: its track's name, its rectangle and its
// mute button's, in panel coordinates.
struct MixerTableStrip {
  std::string track;
  Rect rect;
  Rect mute;
};

// The tracks, in order: their names, levels and output layouts (0: none,
// the chain's end playing through its host; kBusLayout: the bus return).
struct MixerLayoutTrack {
  const wchar_t* name;
  int level;
  ChannelLayout layout;
};
inline constexpr ChannelLayout kBusLayout = 1;
inline constexpr MixerLayoutTrack kMixerLayoutTracks[] = {
    {L"Mono", 0, channel_layout::kMono},     {L"Stereo", 0, channel_layout::kStereo}, {L"Surround", 0, 0x600003F},
    {L"Bus", 0, kBusLayout},                 {L"Chain", 0, channel_layout::kStereo},  {L"Chain End", 1, 0},
    {L"Keys", 0, channel_layout::kStereo},   {L"Voice", 0, channel_layout::kMono},
};

// Writes the project "<name>.tvk" in the folder <name> of the documents
// folder and lays out a panel of the given height for it; the project's
// path (empty when it was not written) and the table.
inline std::wstring WriteMixerLayoutProject(const std::wstring& name, std::int32_t panelHeight,
                                            std::vector<MixerTableStrip>& table) {
  const std::wstring folder = UserDocumentsFolder() + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring path = folder + L"\\" + name + L".tvk";
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Song");
  const auto audioMap = [&](ChannelLayout layout) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    if (layout == kBusLayout) map->SetBusIndex(token, 0);
    map->EnableAudio(token);
    map->SetAudioOutputChannels(token, layout == kBusLayout ? channel_layout::kStereo : layout, 0);
    return map;
  };
  for (const MixerLayoutTrack& spec : kMixerLayoutTracks) {
    auto* track = new Track(token);
    track->SetName(token, spec.name);
    track->SetLevel(token, spec.level);
    track->SetFaderControls(token, true, true, 0, -4800, 0);
    track->SetMeters(token, true, false);
    if (spec.layout != 0) track->SetDeviceMap(token, audioMap(spec.layout));
    arrangement->AddTrack(token, track, nullptr);
  }
  arrangement->RebuildTrackStructure(token);
  const bool saved = Succeeded(SaveProjectFile(token, *project, path));

  // The pane's main panel with the default settings and appearance, in an
  // editor that gives the strips their racks.
  EditorView view(false);
  MixerStripPanel panel;
  panel.SetView(&view);
  panel.SetSettings(MixerSettings{});
  panel.SetArrangement(arrangement);
  panel.LayoutStrips(token, panelHeight, MixerSettings{}.minMeterHeight, {});
  table.clear();
  for (std::size_t i = 0; i < panel.StripCount(); ++i) {
    const MixerStrip& strip = panel.Strip(i);
    table.push_back({ToUtf8(strip.GetTrack()->GetName()), strip.RectRef(), strip.Button(MixerStrip::kMute).GetRect()});
  }
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, panelHeight, MixerSettings{}.minMeterHeight, {});
  project->Delete(token);
  return saved ? path : std::wstring();
}

}  // namespace tarvik_test
