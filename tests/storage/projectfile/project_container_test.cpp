// The container of project files: the chunk order and bytes of a small
// tree, the base chunk's version checks, the one-time chunks and the
// statuses of malformed forms.

#include <gtest/gtest.h>

#include <string>

#include "model/objects/folder.h"
#include "tests/storage/projectfile/project_image.h"

using namespace tarvik_test;

namespace {

// Builds project files as byte strings and checks them against the reader and writer in both
// directions: written trees are compared with expected bytes or read back, and hand-made forms are
// read for their status. A form is a row of named chunks in which base carries the format version
// and tree the object records. The other chunks refer to objects by the index that their place in
// tree gives them, so they are valid only after it. Reads leave their result in root_, which the
// next read replaces.
constexpr int kFolder = 1;

// The smallest valid tree data: a count of 1 and one folder record whose parent index 0 marks it
// as the root.
std::string FolderTree(const std::string& name) {
  return ChunkBytes().Varint(1).Object(kFolder, 0, name);
}

class ProjectContainerTest : public ProjectFileTest {};

// Compares the complete file, so any change to chunk order, flags or terminators fails here.
TEST_F(ProjectContainerTest, OneFolderWritesTheWholeLayout) {
  Owned<Folder> folder(new Folder);
  folder->SetName(token, L"Ab");
  folder->SetNote(token, L"n");
  folder->SetLaysOutChildren(true);
  // The first byte of a record holds the type in its low bits and flags above: 1 | 0xC0 is 0xC1,
  // where 0x40 announces a note after the name and 0x80 a folder that lays out its children. The
  // layo chunk is expected even though there is no child to place, so it is empty.
  const std::string tree = ChunkBytes().Varint(1).Byte(kFolder | 0xC0).Byte(0).Text("Ab").Text("n");
  // The explicit lengths 3 and 7 count the closing zero, which belongs to the chunk data.
  const std::string info = "INFO" + Chunk("INAM", std::string("Ab\0", 3)) + Chunk("ISFT", std::string("Tarvik\0", 7));
  const std::string expected = Form({{"base", BaseData(27)}, {"tree", tree}, {"layo", ""}, {"LIST", info}});
  FileStatus status = -1;
  std::string written = WriteBytes(*folder, &status);
  EXPECT_EQ(status, kFileOk);
  // The program's version bytes are whatever this build is.
  ASSERT_GT(written.size(), 22u);
  // The form header takes 12 bytes and the header of the first chunk 8, so the data of base begins
  // at offset 20. Both bytes are set to the values BaseData uses before the whole strings are
  // compared.
  written[20] = 0;
  written[21] = 1;
  EXPECT_EQ(written, expected);
}

// An empty name leaves the INAM chunk out altogether instead of storing an empty string.
TEST_F(ProjectContainerTest, EmptyNameWritesOnlyTheProductName) {
  Owned<Folder> folder(new Folder);
  folder->SetName(token, L"");  // a new folder has the catalogue's name
  const std::string written = WriteBytes(*folder);
  EXPECT_EQ(written.find("INAM"), std::string::npos);
  EXPECT_NE(written.find(Chunk("ISFT", std::string("Tarvik\0", 7))), std::string::npos);
}

TEST_F(ProjectContainerTest, TreeReadsBackWithFlagsPositionsAndClearModified) {
  Owned<Folder> top(new Folder);
  top->SetName(token, L"Top");
  top->SetLaysOutChildren(true);
  auto* placed = new Folder;
  placed->SetName(token, L"Placed \u00FC");
  placed->SetNote(token, L"a note");
  placed->AttachChild(token, *top, nullptr);
  placed->SetLayoutPosition(token, 30, 40);
  auto* unplaced = new Folder;
  unplaced->AttachChild(token, *top, nullptr);
  auto* inner = new Folder;
  inner->SetName(token, L"Inner");
  inner->AttachChild(token, *placed, nullptr);
  const std::string bytes = WriteBytes(*top);

  ASSERT_EQ(ReadBytes(bytes), kFileOk);
  ASSERT_NE(root_, nullptr);
  EXPECT_EQ(root_->GetName(), L"Top");
  EXPECT_TRUE(root_->LaysOutChildren());
  // Reading fills in names, notes and positions, yet the loaded tree must not count as changed by
  // the user.
  EXPECT_FALSE(root_->IsModified());
  ASSERT_EQ(root_->GetChildCount(), 2);
  DatabaseObject* a = root_->GetFirstChild();
  EXPECT_EQ(a->GetName(), L"Placed \u00FC");
  EXPECT_EQ(a->GetNote(), L"a note");
  EXPECT_EQ(a->GetLayoutX(), 30);
  EXPECT_EQ(a->GetLayoutY(), 40);
  EXPECT_FALSE(a->IsModified());
  ASSERT_EQ(a->GetChildCount(), 1);
  EXPECT_EQ(a->GetFirstChild()->GetName(), L"Inner");
  DatabaseObject* b = a->NextSibling();
  // Never placed: written and read back at (0, 0).
  EXPECT_EQ(b->GetLayoutX(), 0);
  EXPECT_EQ(b->GetLayoutY(), 0);
  // Writing the loaded tree again also covers what is not compared above, such as the name of the
  // unplaced folder.
  EXPECT_EQ(WriteBytes(*root_), bytes);
}

TEST_F(ProjectContainerTest, SubtreeOfALargerTreeIsNumberedAlone) {
  Owned<Folder> top(new Folder);
  auto* sub = new Folder;
  sub->SetName(token, L"Sub");
  sub->AttachChild(token, *top, nullptr);
  auto* child = new Folder;
  child->AttachChild(token, *sub, nullptr);
  // A leftover number on an object outside the written subtree. The write must reset it to 0, or
  // the parent would seem to have a place in the file.
  top->fileIndex = 7;
  WriteBytes(*sub);
  EXPECT_EQ(top->fileIndex, 0);
  // Numbering starts at 1 with the object being written, parents before children, although sub has
  // a parent of its own.
  EXPECT_EQ(sub->fileIndex, 1);
  EXPECT_EQ(child->fileIndex, 2);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  EXPECT_EQ(root_->GetName(), L"Sub");
  EXPECT_EQ(root_->GetChildCount(), 1);
}

// Forms that are refused or read with a status of their own; every case
// that fails returns no root.
TEST_F(ProjectContainerTest, StatusesOfWholeForms) {
  const std::string tree = FolderTree("F");
  struct Case {
    const char* what;
    std::string bytes;
    FileStatus status;
  };
  // Versions are judged against 27: 26 and 0 still load but report kOlderVersion, while 28 is
  // refused. Version 300 behind the tree shows that a tree already read is given up when base
  // arrives late. The misplaced layo, sequ, evnt and pres chunks are empty, so their position
  // alone can be what makes the form corrupt.
  const Case cases[] = {
      {"current version", Form({{"base", BaseData(27)}, {"tree", tree}}), kFileOk},
      {"older version", Form({{"base", BaseData(26)}, {"tree", tree}}), ProjectFile::kOlderVersion},
      {"version 0", Form({{"base", BaseData(0)}, {"tree", tree}}), ProjectFile::kOlderVersion},
      {"newer version", Form({{"base", BaseData(28)}, {"tree", tree}}), kFileNewerVersion},
      {"newer version after the tree", Form({{"tree", tree}, {"base", BaseData(300)}}), kFileNewerVersion},
      {"base after tree", Form({{"tree", tree}, {"base", BaseData(27)}}), kFileOk},
      {"unknown chunks skipped", Form({{"xtra", "abc"}, {"base", BaseData(27)}, {"tree", tree}, {"zzzz", ""}}),
       kFileOk},
      {"no base", Form({{"tree", tree}}), kFileCorrupt},
      {"no tree", Form({{"base", BaseData(27)}}), kFileCorrupt},
      {"empty tree count", Form({{"base", BaseData(27)}, {"tree", ChunkBytes().Varint(0)}}), kFileCorrupt},
      {"empty tree data", Form({{"base", BaseData(27)}, {"tree", ""}}), kFileCorrupt},
      {"short base", Form({{"base", "\x01\x02\x1B"}, {"tree", tree}}), kFileCorrupt},
      {"second base", Form({{"base", BaseData(27)}, {"base", BaseData(27)}, {"tree", tree}}), kFileCorrupt},
      {"second tree", Form({{"base", BaseData(27)}, {"tree", tree}, {"tree", tree}}), kFileCorrupt},
      {"layo before tree", Form({{"base", BaseData(27)}, {"layo", ""}, {"tree", tree}}), kFileCorrupt},
      {"sequ before tree", Form({{"base", BaseData(27)}, {"sequ", ""}, {"tree", tree}}), kFileCorrupt},
      {"evnt before tree", Form({{"base", BaseData(27)}, {"evnt", ""}, {"tree", tree}}), kFileCorrupt},
      {"pres before tree", Form({{"base", BaseData(27)}, {"pres", ""}, {"tree", tree}}), kFileCorrupt},
      {"other form type", Form({{"base", BaseData(27)}, {"tree", tree}}, "WAVE"), kFileFailed},
      {"not a form", "just some text", kFileFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBytes(c.bytes), c.status);
    // Good and bad cases alternate, so this also catches a failed read that leaves the root of an
    // earlier case in place.
    EXPECT_EQ(root_ != nullptr, Succeeded(c.status));
  }
}

// Malformed tree records.
TEST_F(ProjectContainerTest, CorruptTreeRecords) {
  struct Case {
    const char* what;
    std::string tree;
    FileStatus status;
  };
  // The second record has index 2, so parent 1 is the one valid choice, and 2, 3 and 0 are
  // refused. In the cut varint, 0x81 has its high bit set, which promises another byte that never
  // comes. The count is only an upper bound: too large a count ends with the data, and bytes
  // beyond the counted records are not looked at.
  const Case cases[] = {
      {"parent equals own index", ChunkBytes().Varint(2).Object(kFolder, 0, "a").Object(kFolder, 2, "b"),
       kFileCorrupt},
      {"parent above own index", ChunkBytes().Varint(3).Object(kFolder, 0, "a").Object(kFolder, 3, "b"),
       kFileCorrupt},
      {"parent 0 below the root", ChunkBytes().Varint(2).Object(kFolder, 0, "a").Object(kFolder, 0, "b"),
       kFileCorrupt},
      {"unknown type", ChunkBytes().Varint(1).Object(0x3F, 0, "a"), kFileCorrupt},
      {"name without zero", ChunkBytes().Varint(1).Byte(kFolder).Byte(0).Raw("abc"), kFileCorrupt},
      {"note flag without note", ChunkBytes().Varint(1).Object(kFolder | 0x40, 0, "a"), kFileCorrupt},
      {"cut parent varint", ChunkBytes().Varint(2).Object(kFolder, 0, "a").Byte(kFolder).Byte(0x81),
       kFileCorrupt},
      // A count larger than the records: the table is capped, what is there reads.
      {"count beyond the records", ChunkBytes().Varint(0xFFFFFFFFFFull).Object(kFolder, 0, "a"), kFileOk},
      {"records beyond the count", ChunkBytes().Varint(1).Object(kFolder, 0, "a").Raw("\xFF\xFF"), kFileOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", c.tree}})), c.status);
    EXPECT_EQ(root_ != nullptr, Succeeded(c.status));
  }
}

TEST_F(ProjectContainerTest, LayoutRecordsWithUnknownIndexesAreSkipped) {
  const std::string tree = ChunkBytes().Varint(2).Object(kFolder | 0x80, 0, "a").Object(kFolder, 1, "b");
  // Three records of index, x and y: 9 and 0 name no object and are passed over with their
  // coordinates, then index 2, folder b, gets (300, 7). Skipping a record without consuming its
  // coordinates would shift the ones behind it.
  const std::string layo = ChunkBytes().Varint(9).Varint(1).Varint(1).Varint(0).Varint(5).Varint(5).Varint(2).Varint(
      300).Varint(7);
  ASSERT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", tree}, {"layo", layo}})), kFileOk);
  EXPECT_EQ(root_->GetFirstChild()->GetLayoutX(), 300);
  EXPECT_EQ(root_->GetFirstChild()->GetLayoutY(), 7);
  // A cut layout record is corrupt.
  EXPECT_EQ(ReadBytes(Form({{"base", BaseData(27)}, {"tree", tree}, {"layo", ChunkBytes().Varint(2).Varint(1)}})),
            kFileCorrupt);
}

// Write starts a form of its own, so it has to fail while the form begun by hand is still open.
TEST_F(ProjectContainerTest, WriteRefusesAnOpenChunk) {
  Owned<Folder> folder(new Folder);
  ProjectFile file(FilePath());
  ASSERT_EQ(file.Create(0), kFileOk);
  ASSERT_EQ(file.BeginForm(FourCc("RIFF"), FourCc("xxxx")), kFileOk);
  EXPECT_EQ(file.Write(token, *folder), kFileFailed);
  file.Close();
}

}  // namespace
