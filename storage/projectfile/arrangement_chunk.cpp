// The arrangement chunk: settings, snapshots, tags and track records.
// Until its records are built, arrangements are written without and their
// chunks are read over.

#include "storage/projectfile/project_file.h"

FileStatus ProjectFile::WriteArrangements(LockToken&, DatabaseObject&) { return kFileOk; }

FileStatus ProjectFile::ReadArrangements(ChunkReader&) { return kFileOk; }
