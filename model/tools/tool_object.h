#pragma once
// The base of the database objects that hold the settings of event tools:
// they write their settings as a record, read them back and apply them to
// a sequence-class object. The base writes and reads nothing and applies
// nothing.

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/objects/database_object.h"
#include "model/tools/record_cursor.h"

class FileHandle;
class Sequence;

class ToolObject : public DatabaseObject {
 public:
  ToolObject() = default;
  ToolObject(const ToolObject& source) = default;

  // Appends the record to the file.
  virtual FileStatus WriteData(LockToken& token, FileHandle& file) const { return kFileOk; }
  // Takes the record from the cursor and advances it; a record that does
  // not fit the remaining bytes gives kFileCorrupt and changes nothing.
  virtual FileStatus ReadData(LockToken& token, RecordCursor& cursor) { return kFileOk; }
  virtual void Apply(LockToken& token, Sequence& object) {}
};
