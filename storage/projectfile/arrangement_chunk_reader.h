#pragma once
// Reading the arrangement chunk: per Arrangement its time base, loop and
// punch, mixer settings, zoom snapshots, tag definitions, focus track and
// its tracks in list order (the positions the event chunks refer to).

#include "core/files/file_status.h"
#include "core/project_lock.h"

class ChunkReader;
class ObjectTable;

// Reads every record of a chunk of the given format version. -988 when a
// record names no Arrangement or is cut.
FileStatus ReadArrangementChunk(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects);
