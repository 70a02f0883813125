// The chunks every object has: tree (type, parent, name, note, layout flag),
// layo (free positions inside laying-out parents) and sequ (kind and time
// base of plain sequences).

#include <algorithm>

#include "model/objects/object_factory.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "storage/projectfile/project_file.h"

namespace {

constexpr std::uint8_t kTypeBits = 0x3F;
constexpr std::uint8_t kHasNote = 0x40;
constexpr std::uint8_t kLaysOutChildren = 0x80;
constexpr std::uint8_t kSequenceKindBits = 0x0F;
constexpr std::uint8_t kTickBased = 0x10;
// The smallest tree record: flags, parent index, empty name.
constexpr std::size_t kSmallestTreeRecord = 3;

}  // namespace

FileStatus ProjectFile::WriteTree(LockToken&, DatabaseObject& root) {
  NumberFileIndexes(root, objects_);
  out_.Varint(objects_.Count() - 1);
  for (DatabaseObject* o = &root; o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::NextInPreOrder(&root, o)) {
    const bool hasNote = !o->GetNote().empty();
    out_.Byte(static_cast<std::uint8_t>((static_cast<std::uint32_t>(o->GetType()) & kTypeBits) |
                                        (hasNote ? kHasNote : 0) | (o->LaysOutChildren() ? kLaysOutChildren : 0)));
    out_.Varint(o == &root ? 0 : objects_.IndexOf(o->GetParent()));
    out_.Text(o->GetName());
    if (hasNote) out_.Text(o->GetNote());
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadTree(ChunkReader& in) {
  if (read_.treeRead) return kFileCorrupt;
  read_.treeRead = true;
  LockToken& token = *read_.token;
  const std::uint64_t count = in.Varint64();
  if (in.Failed()) return kFileCorrupt;
  if (count == 0) return kFileOk;
  // Entries that no record fills stay empty; records beyond what the data
  // can hold are not there, so the table need not be larger.
  const std::size_t entries = in.CappedCount(count, kSmallestTreeRecord);
  objects_.Reset(entries);
  for (std::size_t i = 1; i <= entries && in.HasMore(); ++i) {
    const std::uint8_t flags = in.Byte();
    const std::uint64_t parentIndex = in.Varint64();
    std::wstring name = in.Text();
    std::wstring note = (flags & kHasNote) != 0 ? in.Text() : std::wstring();
    if (in.Failed()) return kFileCorrupt;
    std::unique_ptr<DatabaseObject> made = ObjectFactory::Create(token, flags & kTypeBits);
    if (made == nullptr) return kFileCorrupt;
    DatabaseObject* parent = nullptr;
    if (i > 1) {
      if (parentIndex == 0 || parentIndex >= i) return kFileCorrupt;
      parent = objects_.Find(parentIndex);
      if (parent == nullptr) return kFileCorrupt;
    }
    DatabaseObject* object = made.get();
    if (parent == nullptr) {
      read_.root = made.release();
    } else {
      if (!object->AttachChild(token, *parent, nullptr)) return kFileCorrupt;
      made.release();
    }
    object->SetName(token, name);
    if ((flags & kHasNote) != 0) object->SetNote(token, note);
    const bool laysOut = (flags & kLaysOutChildren) != 0;
    if (laysOut != object->LaysOutChildren()) {
      object->SetLaysOutChildren(laysOut);
      object->LayoutChanged.Emit();
      object->MarkModified(token, true);
    }
    objects_.Enter(i, object);
    if (i == 1 && object->GetType() == ObjectType::Project) {
      read_.project = static_cast<Project*>(object);
      read_.project->SetFilePath(token, Path());
    }
  }
  return in.Status();
}

FileStatus ProjectFile::WriteLayout(LockToken&, DatabaseObject& root) {
  for (DatabaseObject* o = DatabaseObject::NextInPreOrder(&root, &root); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::NextInPreOrder(&root, o)) {
    if (!o->GetParent()->LaysOutChildren()) continue;
    out_.Varint(objects_.IndexOf(o));
    out_.Varint(static_cast<std::uint32_t>(std::max(o->GetLayoutX(), 0)));
    out_.Varint(static_cast<std::uint32_t>(std::max(o->GetLayoutY(), 0)));
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadLayout(ChunkReader& in) {
  while (in.HasMore()) {
    const std::uint64_t index = in.Varint64();
    const auto x = static_cast<std::int32_t>(in.Varint());
    const auto y = static_cast<std::int32_t>(in.Varint());
    if (in.Failed()) break;
    if (DatabaseObject* object = objects_.Find(index)) object->SetLayoutPosition(*read_.token, x, y);
  }
  return in.Status();
}

FileStatus ProjectFile::WriteSequences(LockToken&, DatabaseObject& root) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::Sequence); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& sequence = static_cast<const Sequence&>(*o);
    out_.Varint(objects_.IndexOf(o));
    out_.Byte(static_cast<std::uint8_t>((static_cast<std::uint32_t>(sequence.GetKind()) & kSequenceKindBits) |
                                        (sequence.IsTickBased() ? kTickBased : 0)));
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadSequences(ChunkReader& in) {
  while (in.HasMore()) {
    auto* sequence = static_cast<Sequence*>(objects_.Find(in.Varint64(), kSequenceTypes));
    const std::uint8_t bits = in.Byte();
    if (in.Failed() || sequence == nullptr) return kFileCorrupt;
    sequence->SetKind(static_cast<SequenceKind>(bits & kSequenceKindBits));
    sequence->SetTickBased(*read_.token, (bits & kTickBased) != 0);
  }
  return in.Status();
}
