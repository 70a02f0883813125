#pragma once
// The nesting that quantizing, sizing and timing use when the editor's
// play object is an arrangement other than the edited object: its bars
// and time base, and where the edited object lies in it.

#include <optional>

#include "actions/timing/timing_grid.h"
#include "core/project_lock.h"

class EditorView;

std::optional<TimingNesting> EditorTimingNesting(const EditorView& view, const LockToken& token);
