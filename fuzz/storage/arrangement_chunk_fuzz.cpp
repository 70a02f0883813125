// Arrangement chunk data of any format version: arrangements, tracks, note
// maps and plug-in states, then written again and read back.

#include "fuzz/storage/project_chunk_fuzz.h"
#include "storage/projectfile/arrangement_chunk_reader.h"
#include "storage/projectfile/arrangement_chunk_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvik_fuzz::ChunkTree;
  return tarvik_fuzz::FuzzChunk(
      data, size, 0,
      [](ChunkReader& in, LockToken& token, unsigned version, ChunkTree& tree) {
        return ReadArrangementChunk(in, token, version, tree.objects);
      },
      [](ChunkWriter& out, ChunkTree& tree) { WriteArrangementChunk(out, tree.objects, *tree.project); });
}
