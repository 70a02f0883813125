#pragma once
// The declarative description of a cache database: tables of typed columns
// and the indexes that the columns' flags ask for. A cache defines its
// schema once as constant data; the database layer creates what it
// describes and drops whatever in the file differs from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The flag word of a column. Of several type flags the first in the order
// integer, real, time, text, blob counts.
enum SqlColumnFlags : std::uint32_t {
  kSqlInteger = 0x1,
  kSqlReal = 0x2,
  kSqlTime = 0x4,  // whole seconds since 1970, stored as INTEGER
  kSqlText = 0x8,
  kSqlBlob = 0x10,
  kSqlPrimaryKey = 0x20,
  kSqlAutoIncrement = 0x40,
  kSqlNotNull = 0x80,
  kSqlNoCase = 0x100,
  kSqlIndex1 = 0x200,  // member of the table's index 1; 0x400, 0x800, 0x1000 for 2 to 4
};

inline constexpr int kSqlIndexesPerTable = 4;

struct SqlColumn {
  std::string name;  // UTF-8
  std::uint32_t flags = 0;

  // The declared SQL type ("INTEGER", "REAL", "TEXT", "BLOB"), empty without
  // a type flag.
  std::string_view DeclaredType() const noexcept;
  bool IsPrimaryKey() const noexcept { return (flags & kSqlPrimaryKey) != 0; }
  bool IsNotNull() const noexcept { return (flags & kSqlNotNull) != 0; }
  // Whether the column belongs to index n (1 to 4).
  bool InIndex(int n) const noexcept { return (flags & (kSqlIndex1 << (n - 1))) != 0; }
};

struct SqlTable {
  std::string name;
  std::vector<SqlColumn> columns;

  // "INSERT OR REPLACE INTO name VALUES(?,…)" with one parameter per column;
  // empty for a table without columns.
  std::string InsertOrReplaceSql() const;
  // The CREATE TABLE statement of this table.
  std::string CreateSql() const;
};

using SqlSchema = std::vector<SqlTable>;

// An index that a schema asks for: the table's name followed by "Index"
// and its number, on the flagged columns in table order.
struct SqlIndex {
  std::string name;
  std::string table;
  std::vector<std::string> columns;

  // "CREATE INDEX IF NOT EXISTS …"; empty for an index without columns.
  std::string CreateSql() const;
};

// The indexes of every table, tables in schema order, 1 to 4 within one.
std::vector<SqlIndex> DeriveIndexes(const SqlSchema& schema);

// The name as an SQL identifier: in double quotes, quotes inside doubled.
// Names from a database file are only ever put into statements this way or
// as bound parameters.
std::string QuoteIdentifier(std::string_view name);
