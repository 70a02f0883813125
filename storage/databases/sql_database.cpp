#include "storage/databases/sql_database.h"

#include <sqlite3.h>

#include "storage/databases/sql_error.h"

SqlDatabase::~SqlDatabase() {
  Close();
  statements_.UnlinkAll();
}

bool SqlDatabase::OpenFile(const std::string& utf8Path) {
  Close();
  sqlite3* handle = nullptr;
  const int result = sqlite3_open_v2(utf8Path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) {
    ReportError(handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result));
    sqlite3_close(handle);  // a failed open still hands out a connection
    return false;
  }
  // The file may come from anyone who can write to the projects folder:
  // its schema gets no say over functions with side effects, and nothing
  // may write to the schema table directly.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  handle_ = handle;
  return true;
}

void SqlDatabase::Close() noexcept {
  if (handle_ == nullptr) return;
  while (SqlStatement* statement = statements_.First()) statement->Finalize();
  sqlite3_close(handle_);
  handle_ = nullptr;
}

void SqlDatabase::Adopt(SqlStatement& statement) noexcept {
  statement.database_ = this;
  statements_.PushBack(&statement);
}

std::string SqlDatabase::ErrorText() const {
  return handle_ != nullptr ? sqlite3_errmsg(handle_) : "the database is not open";
}

void SqlDatabase::Execute(const std::string& sql) {
  SqlStatement statement;
  statement.PrepareOrThrow(*this, sql);
  while (statement.Step()) {
  }
}
