#pragma once
// Writing the event chunk (see event_chunk_reader.h for its layout).

class ChunkWriter;
class ObjectTable;
class Sequence;

// Writes the object's file index and all its events.
void WriteEventChunk(ChunkWriter& out, const ObjectTable& objects, const Sequence& object);
