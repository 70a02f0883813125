#pragma once
// The arrangement chunk: per Arrangement its time base, loop and punch,
// mixer settings, zoom snapshots, tag definitions, focus track and its
// tracks in list order (the positions the event chunks refer to).

#include "core/files/file_status.h"
#include "core/project_lock.h"

class Arrangement;
class ChunkReader;
class ChunkWriter;
class DatabaseObject;
class ObjectTable;
class Track;

// One record per Arrangement among root's descendants, in pre-order.
void WriteArrangementChunk(ChunkWriter& out, const ObjectTable& objects, const DatabaseObject& root);
// Reads every record of a chunk of the given format version. -988 when a
// record names no Arrangement or is cut.
FileStatus ReadArrangementChunk(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects);

// One track record.
void WriteTrackRecord(ChunkWriter& out, const ObjectTable& objects, const Track& track);
// A new track read from one record, not yet in an arrangement; none when
// the record is cut.
Track* ReadTrackRecord(ChunkReader& in, LockToken& token, unsigned version, const ObjectTable& objects);
