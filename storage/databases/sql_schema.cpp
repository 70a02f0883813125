/*
 * Turns the declarative tables and indexes into SQL text, without touching a database. Column
 * flags drive all of it: they choose the declared type, the constraints and the indexes a column
 * joins. Table, column and index names go into the text unquoted, so they must be valid as plain
 * SQL names.
 */
#include "storage/databases/sql_schema.h"

std::string_view SqlColumn::DeclaredType() const noexcept {
  if ((flags & kSqlInteger) != 0) return "INTEGER";
  if ((flags & kSqlReal) != 0) return "REAL";
  if ((flags & kSqlTime) != 0) return "INTEGER";
  if ((flags & kSqlText) != 0) return "TEXT";
  if ((flags & kSqlBlob) != 0) return "BLOB";
  return {};
}

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '"';
  for (char c : name) {
    // An inner quote is written twice, so a"b becomes "a""b" and cannot end the identifier early.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string SqlTable::InsertOrReplaceSql() const {
  if (columns.empty()) return {};
  // No column list is given, so parameters must be bound in the table's column order.
  std::string sql = "INSERT OR REPLACE INTO " + name + " VALUES(?";
  for (std::size_t i = 1; i < columns.size(); ++i) sql += ",?";
  sql += ");";
  return sql;
}

std::string SqlTable::CreateSql() const {
  // The key columns are counted first because a single key is declared on its column, where SQLite
  // requires it for AUTOINCREMENT, while two or more need one PRIMARY KEY clause after the
  // columns.
  int keyColumns = 0;
  for (const SqlColumn& column : columns) keyColumns += column.IsPrimaryKey() ? 1 : 0;

  std::string list;
  std::string keys;
  for (const SqlColumn& column : columns) {
    if (!list.empty()) list += ',';
    list += column.name;
    if (const std::string_view type = column.DeclaredType(); !type.empty()) {
      list += ' ';
      list += type;
    }
    if (column.IsPrimaryKey() && keyColumns == 1) list += " PRIMARY KEY";
    if ((column.flags & kSqlAutoIncrement) != 0) list += " AUTOINCREMENT";
    if (column.IsNotNull()) list += " NOT NULL";
    if ((column.flags & kSqlNoCase) != 0) list += " COLLATE NOCASE";
    if (column.IsPrimaryKey()) {
      if (!keys.empty()) keys += ',';
      keys += column.name;
    }
  }
  std::string sql = "CREATE TABLE " + name + " (" + list;
  if (keyColumns >= 2) sql += ", PRIMARY KEY(" + keys + ")";
  sql += ")";
  return sql;
}

std::string SqlIndex::CreateSql() const {
  if (columns.empty()) return {};
  std::string sql = "CREATE INDEX IF NOT EXISTS " + name + " ON " + table + " (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ',';
    sql += columns[i];
  }
  sql += ")";
  return sql;
}

std::vector<SqlIndex> DeriveIndexes(const SqlSchema& schema) {
  std::vector<SqlIndex> indexes;
  for (const SqlTable& table : schema) {
    for (int n = 1; n <= kSqlIndexesPerTable; ++n) {
      SqlIndex index{table.name + "Index" + std::to_string(n), table.name, {}};
      for (const SqlColumn& column : table.columns) {
        if (column.InIndex(n)) index.columns.push_back(column.name);
      }
      // A number that no column is flagged for is skipped, so a table may have index 3 without
      // index 2.
      if (!index.columns.empty()) indexes.push_back(std::move(index));
    }
  }
  return indexes;
}
