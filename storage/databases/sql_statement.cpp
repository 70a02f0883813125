/*
 * Runs prepared statements on a SQLite connection and turns error results into SqlError
 * exceptions. A statement is prepared, given its parameters, stepped and read column by column,
 * then Reset for another run or finalized. Prepare hands it to the database with Adopt, and
 * Finalize takes it off the list again.
 */
#include "storage/databases/sql_statement.h"

#include <sqlite3.h>

#include <climits>

#include "storage/databases/sql_database.h"
#include "storage/databases/sql_error.h"

SqlStatement::~SqlStatement() { Finalize(); }

bool SqlStatement::Prepare(SqlDatabase& database, const std::string& sql) {
  Finalize();
  if (!database.IsOpen()) return false;
  database.Adopt(*this);
  // Blank text or a lone comment gives SQLITE_OK without a statement, so the handle is tested too.
  return sqlite3_prepare_v2(database.Handle(), sql.c_str(), -1, &handle_, nullptr) == SQLITE_OK && handle_ != nullptr;
}

void SqlStatement::PrepareOrThrow(SqlDatabase& database, const std::string& sql) {
  if (Prepare(database, sql)) return;
  if (!database.IsOpen()) throw SqlError(SQLITE_MISUSE, "the database is not open");
  throw SqlError(sqlite3_errcode(database.Handle()), database.ErrorText());
}

void SqlStatement::Fail(int code) const {
  // Without an open database there is no connection to ask, so the text is SQLite's general one
  // for the code.
  if (database_ == nullptr || !database_->IsOpen()) throw SqlError(code, sqlite3_errstr(code));
  throw SqlError(code, database_->ErrorText());
}

bool SqlStatement::Step() {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  const int result = sqlite3_step(handle_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // Fail does not return, so this path needs no value.
  Fail(result);
}

void SqlStatement::CheckBind(int code) const {
  if (code != SQLITE_OK) Fail(code);
}

void SqlStatement::BindInt(int index, std::int32_t value) { BindInt64(index, value); }

void SqlStatement::BindInt64(int index, std::int64_t value) {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  CheckBind(sqlite3_bind_int64(handle_, index, value));
}

// 25,000,000 units after kEpoch bind as 2; 5,000,000 units before it bind as 0.
void SqlStatement::BindTime(int index, std::int64_t fileTime) {
  BindInt64(index, (fileTime - SqlDatabase::kEpoch) / 10'000'000);
}

void SqlStatement::BindText(int index, std::string_view utf8) {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  if (utf8.size() > std::size_t(INT_MAX)) Fail(SQLITE_TOOBIG);
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so callers may pass a temporary
  // string.
  CheckBind(sqlite3_bind_text(handle_, index, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqlStatement::BindBlob(int index, const void* data, std::size_t bytes) {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  CheckBind(sqlite3_bind_blob64(handle_, index, data, sqlite3_uint64(bytes), SQLITE_TRANSIENT));
}

std::span<const std::uint8_t> SqlStatement::ColumnBlob(int column) const {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(handle_, column));
  const int bytes = sqlite3_column_bytes(handle_, column);
  if (data == nullptr || bytes <= 0) return {};
  return {data, std::size_t(bytes)};
}

std::string_view SqlStatement::ColumnText(int column) const {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
  // Asked after the text, because fetching it may convert the value and change its length.
  const int bytes = sqlite3_column_bytes(handle_, column);
  if (text == nullptr || bytes <= 0) return {};
  return {text, std::size_t(bytes)};
}

// A value beyond 32 bits keeps only its low 32 bits.
std::int32_t SqlStatement::ColumnInt(int column) const {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  return sqlite3_column_int(handle_, column);
}

std::int64_t SqlStatement::ColumnInt64(int column) const {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  return sqlite3_column_int64(handle_, column);
}

bool SqlStatement::ColumnIsNull(int column) const {
  if (handle_ == nullptr) Fail(SQLITE_MISUSE);
  return sqlite3_column_type(handle_, column) == SQLITE_NULL;
}

void SqlStatement::Reset() noexcept {
  if (handle_ == nullptr) return;
  // The result is ignored: it repeats a failure that Step has already thrown.
  sqlite3_reset(handle_);
  // sqlite3_reset alone would keep the old parameter values.
  sqlite3_clear_bindings(handle_);
}

void SqlStatement::Finalize() noexcept {
  if (handle_ != nullptr) sqlite3_finalize(handle_);
  handle_ = nullptr;
  database_ = nullptr;
  SqlDatabase::StatementList::Unlink(this);
}
