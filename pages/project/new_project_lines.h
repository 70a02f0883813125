#pragma once
// What the New project panel shows, worked out from what the program knows:
// the lines of its four device groups and its plug-in folder lines, the
// labels of its option buttons, which rows it shows, and the frames of the
// highlight pulse. Portable; no widgets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/setup/new_project_settings.h"

// An audio interface of the interface settings with its enabled channels.
struct NewProjectInterface {
  std::wstring name;
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};

// Everything a refresh reads of the program.
struct NewProjectFacts {
  NewProjectSettings settings;
  std::vector<std::wstring> templates;      // the project-template list
  std::vector<std::wstring> templateNames;  // their display names
  std::vector<NewProjectInterface> audio;   // found interfaces, in settings order
  std::vector<std::wstring> midiInputs;     // enabled ports
  std::vector<std::wstring> midiOutputs;
  std::array<std::wstring, 4> pluginFolders;
  bool databaseExists = false;
  std::wstring databaseUpdate;  // the database file's last-write text
};

enum NewProjectGroup : int { kAudioInputGroup, kAudioOutputGroup, kMidiInputGroup, kMidiOutputGroup };

struct NewProjectLines {
  static constexpr std::size_t kLinesPerGroup = 8;
  std::array<std::vector<std::wstring>, 4> groups;  // 1..8 lines each
  std::vector<std::wstring> folders;                // 1..4 lines
  bool anyAudioOutput = false;
  bool anyMidiOutput = false;
};

NewProjectLines PlanNewProjectLines(const NewProjectFacts& facts);

// The chosen template's index in the list, -1 when none.
int FindTemplate(const NewProjectFacts& facts);
// The Project option's label; a template that is not in the list shows as
// the stereo project.
std::wstring ProjectOptionLabel(const NewProjectFacts& facts);
std::wstring PluginOptionLabel(std::int32_t option, bool databaseExists, const std::wstring& databaseUpdate);
std::wstring ArrangementOptionLabel(std::int32_t option);

struct NewProjectRows {
  bool options = false;        // Plugin and Arrangement option buttons
  bool pluginFolders = false;  // the folder caption, lines and button
  bool create = false;         // Create project
};
NewProjectRows PlanNewProjectRows(const NewProjectFacts& facts, const NewProjectLines& lines);

// Which button the pulse guides to once the name was edited.
struct NewProjectHighlights {
  bool audio = false;
  bool folders = false;
  bool create = false;
};
NewProjectHighlights PlanNewProjectHighlights(const NewProjectFacts& facts, const NewProjectLines& lines,
                                              const NewProjectRows& rows);

// The pulse frame 0..31 at a time since its start: 1.5 s brighter, 1.5 s
// darker again.
std::int32_t PulseFrame(std::uint32_t elapsedMs);
