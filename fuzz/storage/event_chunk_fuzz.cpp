// Event chunk data of any format version, read into the arrangement (three
// tracks) or a sequence or sound of the tree, then written again and read
// back.

#include "fuzz/storage/project_chunk_fuzz.h"
#include "storage/projectfile/event_chunk_reader.h"
#include "storage/projectfile/event_chunk_writer.h"

namespace {

// The object that received the events.
Sequence* Filled(tarvik_fuzz::ChunkTree& tree) {
  for (DatabaseObject* o = tree.project; o != nullptr; o = DatabaseObject::NextInPreOrder(tree.project, o))
    if (tree.objects.Find(tree.objects.IndexOf(o), kSequenceTypes) != nullptr &&
        static_cast<Sequence*>(o)->GetEventCount() > 0)
      return static_cast<Sequence*>(o);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvik_fuzz::ChunkTree;
  return tarvik_fuzz::FuzzChunk(
      data, size, 3,
      [](ChunkReader& in, LockToken& token, unsigned version, ChunkTree& tree) {
        return ReadEventChunk(in, token, version, tree.objects);
      },
      [](ChunkWriter& out, ChunkTree& tree) {
        if (Sequence* s = Filled(tree)) WriteEventChunk(out, tree.objects, *s);
        else out.Varint(tree.objects.IndexOf(tree.arrangement));
      });
}
