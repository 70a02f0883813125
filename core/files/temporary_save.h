#pragma once
// Saving over an existing file without risking it: the new content goes to
// a temporary file beside the target, which replaces the target in one step
// only after it was written completely.

#include <string>

#include "core/files/file_status.h"

// The target itself when nothing is there yet, else the first free
// "<target>TempNNN"; empty when all are taken.
std::wstring TemporaryNameFor(const std::wstring& target);
// Puts the temporary file in the target's place in one step (nothing to do
// when they are the same). On failure the target is as it was.
FileStatus ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& target);
// Removes a temporary file that is not wanted; a failure is ignored.
void DiscardTemporary(const std::wstring& temporary);
