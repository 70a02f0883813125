#pragma once
// The whole state of a project as the undo walk compares it: the bytes the
// project file writer gives for it, a line-per-item dump of every object,
// track and event (what the file does not show: list order, selection,
// links, the uses the event lists show) and a hash of every channel's samples.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "model/project/project.h"
#include "samples/sample_block_cache.h"

namespace tarvik_test {

struct ProjectSnapshot {
  std::string file;                // the project file's bytes
  std::vector<std::string> lines;  // objects, tracks, events, sample hashes
  bool operator==(const ProjectSnapshot&) const = default;
};

// Writes the project through the project file writer to scratchPath and
// dumps the tree.
ProjectSnapshot TakeSnapshot(LockToken& token, SampleBlockCache& cache, Project& project,
                             const std::wstring& scratchPath);

// The dump alone.
std::vector<std::string> DumpProject(LockToken& token, SampleBlockCache& cache, const DatabaseObject& root);

// The first difference, named: the dump line (with its neighbours) or the
// chunk of the file and the byte offset inside it; empty when equal.
std::string FirstDifference(const ProjectSnapshot& expected, const ProjectSnapshot& actual);

// Which chunk (ids from the form down, with the number of earlier chunks of
// that id at that level) holds the byte at offset.
std::string ChunkPathAt(const std::string& file, std::size_t offset);

}  // namespace tarvik_test
