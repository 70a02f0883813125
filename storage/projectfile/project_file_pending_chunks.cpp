// The arrangement and event chunks until their records are built:
// arrangements and events are written without, and their chunks are read
// over.

#include "storage/projectfile/project_file.h"

FileStatus ProjectFile::WriteArrangements(LockToken&, DatabaseObject&) { return kFileOk; }
FileStatus ProjectFile::ReadArrangements(ChunkReader&) { return kFileOk; }
FileStatus ProjectFile::WriteEvents(LockToken&, Sequence&) { return kFileOk; }
FileStatus ProjectFile::ReadEvents(ChunkReader&) { return kFileOk; }
