/*
 * Connects the project file's event chunk to its reader and writer, passing them the stream,
 * object table and object concerned.
 */
#include "storage/projectfile/event_chunk_reader.h"
#include "storage/projectfile/event_chunk_writer.h"
#include "storage/projectfile/project_file.h"

FileStatus ProjectFile::ReadEvents(ChunkReader& in) {
  return ReadEventChunk(in, *read_.token, read_.formatVersion, objects_);
}

FileStatus ProjectFile::WriteEvents(LockToken&, Sequence& sequence) {
  WriteEventChunk(out_, objects_, sequence);
  return out_.Status();
}
