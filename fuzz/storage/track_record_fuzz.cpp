// Track records of any format version, one after another, each new track
// added to the arrangement, then written again and read back.

#include "fuzz/storage/project_chunk_fuzz.h"
#include "storage/projectfile/track_record_reader.h"
#include "storage/projectfile/track_record_writer.h"

namespace {

constexpr int kMostTracks = 64;

FileStatus ReadTracks(ChunkReader& in, LockToken& token, unsigned version, tarvik_fuzz::ChunkTree& tree) {
  for (int i = 0; i < kMostTracks && in.HasMore(); ++i) {
    Track* track = ReadTrackRecord(in, token, version, tree.objects);
    if (track == nullptr) return kFileCorrupt;
    tree.arrangement->AddTrack(token, track, nullptr);
  }
  return in.Status();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvik_fuzz::ChunkTree;
  return tarvik_fuzz::FuzzChunk(data, size, 0, ReadTracks, [](ChunkWriter& out, ChunkTree& tree) {
    for (Track* t = tree.arrangement->FirstListedTrack(); t != nullptr; t = tree.arrangement->TrackAfter(t))
      WriteTrackRecord(out, tree.objects, *t);
  });
}
