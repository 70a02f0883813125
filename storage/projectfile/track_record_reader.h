#pragma once
// Reading one track record of the arrangement chunk.

#include "core/project_lock.h"

class ChunkReader;
class ObjectTable;
class Track;

// A new track read from one record, not yet in an arrangement; none when
// the record is cut.
Track* ReadTrackRecord(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects);
