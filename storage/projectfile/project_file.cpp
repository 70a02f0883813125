#include "storage/projectfile/project_file.h"

#include <cstring>
#include <string>

#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"
#include "core/text/utf8.h"
#include "model/sequences/sequence.h"

// The program's version comes from the build (the project's one version).
#if !defined(TARVIK_VERSION_MAJOR) || !defined(TARVIK_VERSION_MINOR)
#error "TARVIK_VERSION_MAJOR and TARVIK_VERSION_MINOR come from the build"
#endif

namespace {

constexpr std::uint32_t kRiffId = FourCc("RIFF");

}  // namespace

// Hands a chunk's data to its read member. Every chunk but base and tree
// needs the tree chunk before it.
class ProjectChunkHandler : public ChunkHandler {
 public:
  using Member = FileStatus (ProjectFile::*)(ChunkReader&);
  ProjectChunkHandler(ProjectFile& file, const char (&id)[5], Member read, bool needsTree)
      : ChunkHandler(file, FourCc(id)), owner_(file), read_(read), needsTree_(needsTree) {}

  FileStatus Read() override {
    if (needsTree_ && !owner_.read_.treeRead) return kFileCorrupt;
    ChunkReader in(Data(), Size());
    return (owner_.*read_)(in);
  }

 private:
  ProjectFile& owner_;
  Member read_;
  bool needsTree_;
};

// The preset chunk reads its data from the file.
class PresetChunkHandler : public ChunkHandler {
 public:
  explicit PresetChunkHandler(ProjectFile& file) : ChunkHandler(file, FourCc("pres"), ReadsItself), owner_(file) {}
  FileStatus Read() override {
    if (!owner_.read_.treeRead) return kFileCorrupt;
    return owner_.ReadPresets(*this);
  }

 private:
  ProjectFile& owner_;
};

ProjectFile::ProjectFile(std::wstring path) : RiffFile(std::move(path)), out_(*this) { RegisterHandlers(); }

ProjectFile::~ProjectFile() {
  // Newest first: evnt, ..., base; the RiffFile part closes the file after.
  while (!handlers_.empty()) handlers_.pop_back();
}

void ProjectFile::RegisterHandlers() {
  auto add = [this](const char(&id)[5], ProjectChunkHandler::Member read, bool needsTree) {
    handlers_.push_back(std::make_unique<ProjectChunkHandler>(*this, id, read, needsTree));
  };
  add("base", &ProjectFile::ReadBase, false);
  add("tree", &ProjectFile::ReadTree, false);
  add("layo", &ProjectFile::ReadLayout, true);
  add("proj", &ProjectFile::ReadProject, true);
  add("dmap", &ProjectFile::ReadDeviceMaps, true);
  handlers_.push_back(std::make_unique<PresetChunkHandler>(*this));
  add("para", &ProjectFile::ReadParameters, true);
  add("sequ", &ProjectFile::ReadSequences, true);
  add("soun", &ProjectFile::ReadSounds, true);
  add("arng", &ProjectFile::ReadArrangements, true);
  add("evnt", &ProjectFile::ReadEvents, true);
}

FileStatus ProjectFile::OnUnknownChunk(std::uint32_t, std::uint32_t, const std::uint8_t*, std::uint32_t) {
  return kFileOk;
}

// Reading.

FileStatus ProjectFile::Read(LockToken& token, Project* project, DatabaseObject** root) {
  *root = nullptr;
  read_ = ReadState{};
  read_.token = &token;
  read_.project = project;
  objects_.Clear();
  report_ = ProjectLoadReport{};

  FileStatus status = ReadForm(kFormType);
  if (Succeeded(status) && (!read_.baseRead || read_.root == nullptr)) status = kFileCorrupt;
  objects_.Clear();
  FinishRead(status, root);
  return status;
}

void ProjectFile::FinishRead(FileStatus& status, DatabaseObject** root) {
  LockToken& token = *read_.token;
  DatabaseObject* tree = read_.root;
  read_.root = nullptr;
  read_.project = nullptr;
  if (!Succeeded(status)) {
    if (tree != nullptr) tree->Delete(token);
    report_ = ProjectLoadReport{};
    return;
  }
  tree->MarkModified(token, false);
  *root = tree;
  if (status == kFileOk && read_.formatVersion < kFormatVersion) status = kOlderVersion;
}

FileStatus ProjectFile::ReadBase(ChunkReader& in) {
  if (read_.baseRead || in.Remaining() < 4) return kFileCorrupt;
  read_.baseRead = true;
  read_.programMajor = in.Byte();
  read_.programMinor = in.Byte();
  const std::uint8_t low = in.Byte();
  read_.formatVersion = static_cast<std::uint16_t>(low | in.Byte() << 8);
  return read_.formatVersion > kFormatVersion ? kFileNewerVersion : kFileOk;
}

// Writing.

FileStatus ProjectFile::Write(LockToken& token, DatabaseObject& root) {
  if (Depth() != 0) return kFileFailed;
  FileStatus status = BeginForm(kRiffId, kFormType);
  if (!Succeeded(status)) return status;
  status = WriteBody(token, root);
  status = EndChunk(status);
  objects_.Clear();
  return status;
}

std::wstring ProjectFile::RelativePathBase(const DatabaseObject& root) const {
  return root.GetType() == ObjectType::Project ? GetDirectoryPart(Path()) : std::wstring();
}

template <class Writer>
FileStatus ProjectFile::WriteChunkWith(std::uint32_t id, Writer&& writer) {
  FileStatus status = BeginChunk(id);
  if (!Succeeded(status)) return status;
  out_.Reset();
  status = writer();
  status = WorseStatus(status, out_.Flush());
  return EndChunk(status);
}

FileStatus ProjectFile::WriteBody(LockToken& token, DatabaseObject& root) {
  const std::uint8_t base[4] = {TARVIK_VERSION_MAJOR, TARVIK_VERSION_MINOR, kFormatVersion & 0xFF,
                                kFormatVersion >> 8};
  FileStatus status = WriteChunk(FourCc("base"), base, sizeof base);

  struct Step {
    const char* id;
    ObjectType type;  // None: always written
    FileStatus (ProjectFile::*write)(LockToken&, DatabaseObject&);
  };
  static constexpr Step kSteps[] = {
      {"tree", ObjectType::None, &ProjectFile::WriteTree},
      {"layo", ObjectType::None, &ProjectFile::WriteLayout},
      {"dmap", ObjectType::DeviceMap, &ProjectFile::WriteDeviceMaps},
      {"pres", ObjectType::Preset, &ProjectFile::WritePresets},
      {"para", ObjectType::Parameter, &ProjectFile::WriteParameters},
      {"sequ", ObjectType::Sequence, &ProjectFile::WriteSequences},
      {"soun", ObjectType::Sound, &ProjectFile::WriteSounds},
      {"arng", ObjectType::Arrangement, &ProjectFile::WriteArrangements},
  };
  const TypeMask held = root.GetTypeMaskWithSelf();
  for (const Step& step : kSteps) {
    if (!Succeeded(status)) break;
    if (step.type != ObjectType::None && !held.Meets(TypeMask::Of(step.type))) continue;
    std::uint32_t id;
    std::memcpy(&id, step.id, 4);
    status = WriteChunkWith(id, [&] { return (this->*step.write)(token, root); });
    // The project record follows the layout chunk.
    if (Succeeded(status) && step.write == &ProjectFile::WriteLayout && root.GetType() == ObjectType::Project)
      status = WriteChunkWith(FourCc("proj"), [&] { return WriteProject(token, root); });
  }
  if (Succeeded(status)) status = WriteEventChunks(token, root);
  if (Succeeded(status)) status = WriteInfoList(root);
  return status;
}

FileStatus ProjectFile::WriteEventChunks(LockToken& token, DatabaseObject& root) {
  const TypeMask eventLists = TypeMask::Of(ObjectType::Sequence, ObjectType::Arrangement);
  FileStatus status = kFileOk;
  for (DatabaseObject* o = &root; o != nullptr && Succeeded(status); o = DatabaseObject::NextInPreOrder(&root, o)) {
    if (!TypeMask::Of(o->GetType()).Meets(eventLists)) continue;
    auto& sequence = static_cast<Sequence&>(*o);
    if (sequence.GetEventCount() == 0) continue;
    status = WriteChunkWith(FourCc("evnt"), [&] { return WriteEvents(token, sequence); });
  }
  return status;
}

FileStatus ProjectFile::WriteInfoList(DatabaseObject& root) {
  FileStatus status = BeginList(FourCc("INFO"));
  if (!Succeeded(status)) return status;
  if (!root.GetName().empty()) {
    const std::string name = ToUtf8(root.GetName());
    status = WriteChunk(FourCc("INAM"), name.c_str(), static_cast<std::uint32_t>(name.size() + 1));
  }
  if (Succeeded(status)) status = WriteChunk(FourCc("ISFT"), kProductName, sizeof kProductName);
  return EndChunk(status);
}
