#pragma once
// Writing one track record of the arrangement chunk.

class ChunkWriter;
class ObjectTable;
class Track;

void WriteTrackRecord(ChunkWriter& out, const ObjectTable& objects, const Track& track);
