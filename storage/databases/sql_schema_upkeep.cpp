// SqlDatabase::EnsureSchema and its steps: what the file holds is compared
// with the schema through the table and index pragmas (their names bound as
// parameters), and whatever differs is dropped by its quoted name.

#include <sqlite3.h>

#include <algorithm>
#include <exception>

#include "storage/databases/sql_database.h"
#include "storage/databases/sql_error.h"

namespace {

struct FileObject {
  std::string name;
  bool hasSql = false;  // objects SQLite makes itself have no statement text
};

// The objects of one kind that the file's schema table lists.
std::vector<FileObject> ListObjects(SqlDatabase& database, const char* kind) {
  SqlStatement query;
  query.PrepareOrThrow(database, "SELECT name,sql FROM sqlite_master WHERE type=?1");
  query.BindText(1, kind);
  // The names are gathered completely before a caller drops anything, since SQLite refuses to drop
  // a table or index while a SELECT is still running on the connection.
  std::vector<FileObject> objects;
  while (query.Step()) objects.push_back({std::string(query.ColumnText(0)), !query.ColumnText(1).empty()});
  return objects;
}

// SQLite keeps names beginning with "sqlite" for itself and refuses to drop
// its own tables.
bool IsInternalName(std::string_view name) {
  // Only the name's letters are folded to lower case, so "SQLite_x" counts as internal too.
  return name.size() >= 6 && std::equal(name.begin(), name.begin() + 6, "sqlite", [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
         });
}

std::string Describe(const char* step, const std::string& name, const std::exception& error) {
  return std::string(step) + " " + name + ": " + error.what();
}

}  // namespace

bool SqlDatabase::EnsureSchema(const SqlSchema& schema) {
  if (!IsOpen()) {
    ReportError("the database is not open");
    return false;
  }
  // The same derived list serves both ends: it decides which existing indexes may stay and which
  // are made at the end.
  const std::vector<SqlIndex> wanted = DeriveIndexes(schema);
  // Views go before tables are made because SQLite keeps both in one namespace, and a view with a
  // wanted table's name would block its creation. The results of the three drop steps are not
  // tested; a failure there leaves its text in LastError.
  DropStrayCode();
  DropStrayIndexes(wanted);
  DropStrayTables(schema);
  for (const SqlTable& table : schema) {
    if (!EnsureTable(table)) return false;
  }
  // Indexes come last: they need their tables, and dropping a differing table has also removed its
  // indexes, even those that matched.
  for (const SqlIndex& index : wanted) {
    if (!EnsureIndex(index)) return false;
  }
  return true;
}

void SqlDatabase::DropObject(const char* kind, const std::string& name) {
  // SQLite accepts no bound parameter for the object's name in a DROP, so the name is quoted into
  // the text.
  Execute(std::string("DROP ") + kind + " " + QuoteIdentifier(name));
}

bool SqlDatabase::TableDiffers(const SqlTable& table) {
  SqlStatement info;
  info.PrepareOrThrow(*this, "SELECT * FROM pragma_table_info(?1)");
  info.BindText(1, table.name);
  std::size_t row = 0;
  for (; info.Step(); ++row) {
    if (row >= table.columns.size()) return true;
    const SqlColumn& column = table.columns[row];
    if (info.ColumnText(1) != column.name) return true;
    // Field 5 is the column's 1-based place in the primary key, 0 outside it, so only zero or
    // non-zero is compared.
    if ((info.ColumnInt64(5) != 0) != column.IsPrimaryKey()) return true;
    if ((info.ColumnInt64(3) != 0) != column.IsNotNull()) return true;
    const std::string_view type = column.DeclaredType();
    // A column defined without a type flag accepts whatever type the file declares.
    if (!type.empty() && info.ColumnText(2) != type) return true;
  }
  // Fewer rows than defined columns is a difference as well: two rows against three columns end
  // with row at 2.
  return row < table.columns.size();
}

bool SqlDatabase::EnsureTable(const SqlTable& table) {
  try {
    SqlStatement count;
    count.PrepareOrThrow(*this, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?1");
    count.BindText(1, table.name);
    const bool exists = count.Step() && count.ColumnInt64(0) > 0;
    // Only one row was stepped, so the query is still active; it must end before the DROP below,
    // which SQLite would otherwise refuse.
    count.Finalize();
    if (exists) {
      if (!TableDiffers(table)) return true;
      DropObject("TABLE", table.name);
    }
    // Reached when the table was absent or has just been dropped, so the plain CREATE TABLE meets
    // no table of that name.
    Execute(table.CreateSql());
    return true;
  } catch (const std::exception& error) {
    ReportError(Describe("table", table.name, error));
    return false;
  }
}

bool SqlDatabase::EnsureIndex(const SqlIndex& index) {
  const std::string sql = index.CreateSql();
  if (sql.empty()) return false;
  try {
    // IF NOT EXISTS leaves an index of this name as it is, which is why DropStrayIndexes has to
    // remove a differing one beforehand.
    Execute(sql);
    return true;
  } catch (const std::exception& error) {
    ReportError(Describe("index", index.name, error));
    return false;
  }
}

bool SqlDatabase::IndexDiffers(const SqlIndex& index) {
  SqlStatement info;
  info.PrepareOrThrow(*this, "SELECT * FROM pragma_index_info(?1)");
  info.BindText(1, index.name);
  std::size_t row = 0;
  for (; info.Step(); ++row) {
    if (row >= index.columns.size()) return true;
    const std::int64_t seqno = info.ColumnInt64(0);
    // The sequence number indexes the wanted columns, so its range is checked before the cast.
    if (seqno < 0 || std::uint64_t(seqno) >= index.columns.size()) return true;
    if (info.ColumnText(2) != index.columns[std::size_t(seqno)]) return true;
  }
  return row < index.columns.size();
}

bool SqlDatabase::DropStrayIndexes(const std::vector<SqlIndex>& wanted) {
  try {
    for (const FileObject& object : ListObjects(*this, "index")) {
      // Indexes that SQLite makes for PRIMARY KEY or UNIQUE have no statement text and cannot be
      // dropped on their own.
      if (IsInternalName(object.name) || !object.hasSql) continue;
      const auto match = std::find_if(wanted.begin(), wanted.end(),
                                      [&](const SqlIndex& index) { return index.name == object.name; });
      if (match == wanted.end() || IndexDiffers(*match)) DropObject("INDEX", object.name);
    }
    return true;
  } catch (const std::exception& error) {
    ReportError(Describe("stray indexes", "", error));
    return false;
  }
}

bool SqlDatabase::DropStrayTables(const SqlSchema& schema) {
  try {
    for (const FileObject& object : ListObjects(*this, "table")) {
      // The name test matters here: sqlite_sequence, which AUTOINCREMENT brings along, does have
      // statement text.
      if (IsInternalName(object.name) || !object.hasSql) continue;
      const bool named = std::any_of(schema.begin(), schema.end(),
                                     [&](const SqlTable& table) { return table.name == object.name; });
      // Only the name counts in this step; a table with a wanted name but other columns is left
      // for EnsureTable to replace.
      if (!named) DropObject("TABLE", object.name);
    }
    return true;
  } catch (const std::exception& error) {
    ReportError(Describe("stray tables", "", error));
    return false;
  }
}

// A cache schema has no triggers and no views: any in the file are another
// program's statements, which would run on the cache's own writes.
bool SqlDatabase::DropStrayCode() {
  try {
    // Triggers go before views because dropping a view removes its triggers, and a DROP TRIGGER
    // for one already gone would fail.
    for (const FileObject& object : ListObjects(*this, "trigger")) DropObject("TRIGGER", object.name);
    for (const FileObject& object : ListObjects(*this, "view")) DropObject("VIEW", object.name);
    return true;
  } catch (const std::exception& error) {
    ReportError(Describe("triggers and views", "", error));
    return false;
  }
}
