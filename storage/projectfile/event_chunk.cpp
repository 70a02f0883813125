// The event chunks: one per Sequence or Arrangement with events. Until its
// records are built, events are written without and their chunks are read
// over.

#include "storage/projectfile/project_file.h"

FileStatus ProjectFile::WriteEvents(LockToken&, Sequence&) { return kFileOk; }

FileStatus ProjectFile::ReadEvents(ChunkReader&) { return kFileOk; }
