#pragma once
// Writing the arrangement chunk (see arrangement_chunk_reader.h for what
// its records hold).

class ChunkWriter;
class DatabaseObject;
class ObjectTable;

// One record per Arrangement among root's descendants, in pre-order.
void WriteArrangementChunk(ChunkWriter& out, const ObjectTable& objects, const DatabaseObject& root);
