#pragma once
// The fixed project that probe subcommands write: a Project holding an
// Arrangement "Demo" with two tracks ("Keys" on channel 1 with a program
// and a volume change, "Drums" on channel 10), each playing a note
// sequence (4 notes a quarter apart, 8 notes an eighth apart).

#include <cstdint>

#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"

constexpr std::int64_t kDemoQuarter = 16384;

// count notes from middle C up, step apart, each half a step long.
Sequence* MakeNoteSequence(LockToken& token, DatabaseObject& parent, std::int64_t step, int count);
void BuildDemoArrangement(LockToken& token, Project& project, Arrangement& arrangement);
