#pragma once
// Reading the event chunk: the events of one Sequence, Arrangement or Sound
// in list order. Positions are stored as deltas to the previous event;
// Param, SysEx, Seq and Sound events name their track by its position in
// the arrangement's track list (as the arrangement chunk wrote it).

#include "core/files/file_status.h"
#include "core/project_lock.h"

class ChunkReader;
class ObjectTable;

// Reads one chunk of a file of the given format version into the object it
// names. -988 when that is no sequence-class object or a record is cut;
// events that cannot be attached are dropped.
FileStatus ReadEventChunk(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects);
