#pragma once
// An SQLite connection that the program treats as a cache: it knows its
// prepared statements, and it keeps the file's tables and indexes in line
// with the program's schema, dropping (with their rows) and creating again
// whatever differs. One thread at a time uses a database and its
// statements; each cache serialises its use itself.
//
// Names read from the file are put into statements only as quoted
// identifiers or bound parameters, so a crafted file cannot add statements
// of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "storage/databases/sql_schema.h"
#include "storage/databases/sql_statement.h"

struct sqlite3;

class SqlDatabase {
 public:
  using StatementList = IntrusiveList<SqlStatement, SqlStatementTag>;

  // The FILETIME of 1970-01-01 00:00:00 UTC.
  static constexpr std::int64_t kEpoch = 116'444'736'000'000'000;

  SqlDatabase() noexcept = default;
  virtual ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Closes, then opens (or creates) the file for reading and writing with
  // the default file system layer; false, and closed, on failure.
  bool OpenFile(const std::string& utf8Path);
  // Finalizes every statement prepared here, then closes the connection.
  virtual void Close() noexcept;

  // Brings the file's tables and indexes in line with the schema; false when
  // the database is not open or a table or index could not be made.
  bool EnsureSchema(const SqlSchema& schema);

  // Prepares, steps to the end and finalizes one statement; throws SqlError.
  void Execute(const std::string& sql);

  bool IsOpen() const noexcept { return handle_ != nullptr; }
  sqlite3* Handle() const noexcept { return handle_; }
  // The connection's message about its last failure.
  std::string ErrorText() const;

  // The text of the last failure this database reported, empty when none.
  const std::string& LastError() const noexcept { return lastError_; }

 protected:
  void ReportError(std::string text) { lastError_ = std::move(text); }

 private:
  friend class SqlStatement;
  void Adopt(SqlStatement& statement) noexcept;

  bool EnsureTable(const SqlTable& table);
  bool EnsureIndex(const SqlIndex& index);
  bool DropStrayIndexes(const std::vector<SqlIndex>& wanted);
  bool DropStrayTables(const SqlSchema& schema);
  bool DropStrayCode();

  // Whether the table in the file differs from the definition.
  bool TableDiffers(const SqlTable& table);
  bool IndexDiffers(const SqlIndex& index);
  // DROP of one object of the file, its name quoted.
  void DropObject(const char* kind, const std::string& name);

  StatementList statements_;
  sqlite3* handle_ = nullptr;
  std::string lastError_;
};
