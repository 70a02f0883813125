/*
 * Holds the constant table from which the program's window types are made.
 */
#include "program/application/window_types.h"

namespace {

// The array has no end marker, so a caller has to know the number of rows, and a null name does
// not mean the end.
constexpr WindowTypeRow kRows[] = {
    {"Splash", 0, false},
    {nullptr, kProgramWindowIcon, false},
    {"Project", kProgramWindowIcon, true},
    {"Inspector", kProgramWindowIcon, true},
    {"Browser", kProgramWindowIcon, true},
    {"Help", kProgramWindowIcon, true},
    {"Sequence", kProgramWindowIcon, true},
    {"Stickie Note", kProgramWindowIcon, true},
    {"Plugin", kProgramWindowIcon, false},
    {"File Dialog", kProgramWindowIcon, true},
    {"Color Dialog", kProgramWindowIcon, true},
};

}  // namespace

const WindowTypeRow* WindowTypeRows() { return kRows; }
