#pragma once
// One prepared SQLite statement on a SqlDatabase. The database knows its
// statements and finalizes them when it closes; a statement that outlived
// the close has no handle and must be prepared again.
//
// Prepare and Finalize report failure by their result; every other
// operation throws SqlError when SQLite reports a failure.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/lists/intrusive_list.h"

struct sqlite3_stmt;
class SqlDatabase;
struct SqlStatementTag;

class SqlStatement : public ListNode<SqlStatementTag> {
 public:
  SqlStatement() noexcept = default;
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Finalizes any previous statement; false when the database is not open
  // or SQLite does not accept the text.
  bool Prepare(SqlDatabase& database, const std::string& sql);
  // Prepare, throwing the database's error when it fails.
  void PrepareOrThrow(SqlDatabase& database, const std::string& sql);

  // True while there is a row, false when the statement is done.
  bool Step();

  // Parameters are numbered from 1.
  void BindInt(int index, std::int32_t value);
  void BindInt64(int index, std::int64_t value);
  // A FILETIME as whole seconds since 1970 (truncated toward zero).
  void BindTime(int index, std::int64_t fileTime);
  void BindText(int index, std::string_view utf8);
  void BindBlob(int index, const void* data, std::size_t bytes);

  // Columns of the current row, numbered from 0. Views stay valid until the
  // next step.
  std::span<const std::uint8_t> ColumnBlob(int column) const;
  std::string_view ColumnText(int column) const;
  std::int32_t ColumnInt(int column) const;
  std::int64_t ColumnInt64(int column) const;
  bool ColumnIsNull(int column) const;

  // Makes a prepared statement ready to run again, its parameters unbound.
  void Reset() noexcept;
  // Ends the statement and leaves the database's list.
  void Finalize() noexcept;

  bool IsPrepared() const noexcept { return handle_ != nullptr; }

 private:
  friend class SqlDatabase;
  // The database's error for the result code.
  [[noreturn]] void Fail(int code) const;
  void CheckBind(int code) const;

  SqlDatabase* database_ = nullptr;
  sqlite3_stmt* handle_ = nullptr;
};
