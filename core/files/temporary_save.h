#pragma once
// Saving a file without risking it: the new content goes to a temporary
// file beside the target, "<target>TempNNN", which takes the target's place
// in one step only after it was written completely. Every save goes this
// way, the first one too, so that a crash at any moment leaves the old file
// (or none) or the new one, never a part of either.

#include <cstdint>
#include <string>

#include "core/files/file_status.h"

// kFileMarkedReadOnly when a read-only file is at target, which no save may
// replace (a move over it would succeed on some systems and drop the
// attribute); else kFileOk.
FileStatus CheckSaveTarget(const std::wstring& target);
// Removes what earlier saves of target left beside it (a save that was
// killed, or whose last step failed): every file named "<target>TempNNN",
// NNN from 001 to 999, the name compared without regard to case. Nothing of
// another name is touched; a file that cannot be removed stays.
void RemoveLeftoverTemporaries(const std::wstring& target);
// The name for the new content of a save of target: the first of
// "<target>Temp001" ... "<target>Temp999" at which nothing exists. Never
// target itself, whether or not something is at target. Empty when all 999
// are taken.
std::wstring TemporaryNameFor(const std::wstring& target);
// Puts the temporary file in the target's place in one step; the target
// need not exist. A read-only target is refused (CheckSaveTarget). On
// failure the target is as it was.
FileStatus ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& target);
// Removes a temporary file that is not wanted; a failure is ignored.
void DiscardTemporary(const std::wstring& temporary);

// The whole save for bytes already in memory: a read-only target refused,
// leftovers removed, the bytes written to a temporary file that then takes
// the target's place. On failure the target is as it was.
FileStatus SaveBytesReplacing(const std::wstring& target, const void* bytes, std::uint32_t count);
