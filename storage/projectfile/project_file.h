#pragma once
// Project files: RIFF form "tarv" holding a tree of database objects, read
// and written chunk by chunk. A ProjectFile serves one Read or one Write:
// construct it on the path, open or create the file, call Read or Write,
// destroy it.
//
// Every chunk has its reader (a member taking the chunk's data) and its
// writer (a member writing into the chunk that Write has opened); each
// lives in the source file of its chunk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/riff/riff_file.h"
#include "model/objects/database_object.h"
#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/chunk_writer.h"
#include "storage/projectfile/object_table.h"

class Project;
class Sequence;

// What a load tells its caller beyond the status.
struct ProjectLoadReport {
  // Sounds whose files were not opened because their paths name a device
  // or a foreign network host; they are marked missing.
  std::vector<std::wstring> refusedSoundPaths;
};

class ProjectFile : public RiffFile {
 public:
  static constexpr std::uint32_t kFormType = FourCc("tarv");
  static constexpr std::uint16_t kFormatVersion = 27;
  // Status of a complete read of a file of an older format version.
  static constexpr FileStatus kOlderVersion = 1;

  explicit ProjectFile(std::wstring path);
  ~ProjectFile() override;

  // Reads the whole file into a new tree that the caller then owns (*root);
  // no root on failure. project (may be null) is what relative paths are
  // resolved against unless the root is a Project. The caller holds the
  // project lock exclusively. 0, kOlderVersion or a negative status.
  FileStatus Read(LockToken& token, Project* project, DatabaseObject** root);
  // Writes the subtree under root into the freshly created file.
  FileStatus Write(LockToken& token, DatabaseObject& root);

  // Unknown chunks, the LIST INFO items among them, are skipped.
  FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                            std::uint32_t size) override;

  // Where relative plug-in paths of old files are looked for: the first
  // non-empty folder of the program's plug-in scan folders.
  void SetPluginScanFolders(std::vector<std::wstring> folders);

  const ProjectLoadReport& LoadReport() const noexcept { return report_; }
  std::uint16_t FormatVersion() const noexcept { return read_.formatVersion; }

  // Chunk readers, each on the data of the current chunk.
  FileStatus ReadBase(ChunkReader& in);
  FileStatus ReadTree(ChunkReader& in);
  FileStatus ReadLayout(ChunkReader& in);
  FileStatus ReadProject(ChunkReader& in);
  FileStatus ReadDeviceMaps(ChunkReader& in);
  FileStatus ReadParameters(ChunkReader& in);
  FileStatus ReadSequences(ChunkReader& in);
  FileStatus ReadSounds(ChunkReader& in);
  FileStatus ReadArrangements(ChunkReader& in);
  FileStatus ReadEvents(ChunkReader& in);
  // Reads its chunk from the file itself (preset data may be huge).
  FileStatus ReadPresets(ChunkHandler& chunk);

  // Chunk writers.
  FileStatus WriteTree(LockToken& token, DatabaseObject& root);
  FileStatus WriteLayout(LockToken& token, DatabaseObject& root);
  FileStatus WriteProject(LockToken& token, DatabaseObject& root);
  FileStatus WriteDeviceMaps(LockToken& token, DatabaseObject& root);
  FileStatus WritePresets(LockToken& token, DatabaseObject& root);
  FileStatus WriteParameters(LockToken& token, DatabaseObject& root);
  FileStatus WriteSequences(LockToken& token, DatabaseObject& root);
  FileStatus WriteSounds(LockToken& token, DatabaseObject& root);
  FileStatus WriteArrangements(LockToken& token, DatabaseObject& root);
  // One evnt chunk's data: the events of a Sequence or Arrangement.
  FileStatus WriteEvents(LockToken& token, Sequence& sequence);

 private:
  // What the read operations share while Read runs.
  struct ReadState {
    LockToken* token = nullptr;
    bool baseRead = false;
    bool treeRead = false;
    std::uint8_t programMajor = 0;
    std::uint8_t programMinor = 0;
    std::uint16_t formatVersion = 0;
    DatabaseObject* root = nullptr;
    Project* project = nullptr;
  };

  friend class ProjectChunkHandler;
  friend class PresetChunkHandler;

  void RegisterHandlers();
  // Opens a chunk, runs the writer, flushes and ends the chunk (also after
  // a failure, keeping the worse status).
  template <class Writer>
  FileStatus WriteChunkWith(std::uint32_t id, Writer&& writer);
  FileStatus WriteBody(LockToken& token, DatabaseObject& root);
  FileStatus WriteEventChunks(LockToken& token, DatabaseObject& root);
  FileStatus WriteInfoList(DatabaseObject& root);
  // The folder that paths lying inside it are stored relative to: that of
  // the file being written (a project saved as a template keeps paths that
  // lead back to the project's own files), none when root is no project.
  std::wstring RelativePathBase(const DatabaseObject& root) const;
  void FinishRead(FileStatus& status, DatabaseObject** root);

  ReadState read_;
  // The file indexes: filled by the tree chunk on reading, by the
  // numbering of the written subtree on writing.
  ObjectTable objects_;
  ProjectLoadReport report_;
  std::vector<std::wstring> pluginScanFolders_;
  ChunkWriter out_;
  std::vector<std::unique_ptr<ChunkHandler>> handlers_;  // in registration order
};
