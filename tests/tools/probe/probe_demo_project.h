#pragma once
// The fixed project that probe subcommands write: a Project holding an
// Arrangement "Demo" with two tracks ("Keys" on channel 1 with a program
// and a volume change, "Drums" on channel 10), each playing a note
// sequence (4 notes a quarter apart, 8 notes an eighth apart).

#include <cstdint>
#include <string>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"

class Sound;

constexpr std::int64_t kDemoQuarter = 16384;

// count notes from middle C up, step apart, each half a step long.
Sequence* MakeNoteSequence(LockToken& token, DatabaseObject& parent, std::int64_t step, int count);
void BuildDemoArrangement(LockToken& token, Project& project, Arrangement& arrangement);

// A new project of that file path holding an arrangement of that name.
struct DemoProject {
  Project* project = nullptr;
  Arrangement* arrangement = nullptr;
};
DemoProject NewDemoProject(LockToken& token, const std::wstring& path, const std::wstring& name);
// The sound file read into a new Sound under parent; none when it cannot
// be read (the status is printed and the project deleted).
Sound* LoadDemoSound(LockToken& token, Project& project, DatabaseObject& parent, const std::wstring& path);
