#include "storage/projectfile/arrangement_chunk_reader.h"
#include "storage/projectfile/arrangement_chunk_writer.h"
#include "storage/projectfile/project_file.h"

FileStatus ProjectFile::ReadArrangements(ChunkReader& in) {
  return ReadArrangementChunk(in, *read_.token, read_.formatVersion, objects_);
}

FileStatus ProjectFile::WriteArrangements(LockToken&, DatabaseObject& root) {
  WriteArrangementChunk(out_, objects_, root);
  return out_.Status();
}
