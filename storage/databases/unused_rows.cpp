/*
 * Deletes, in one statement, the rows whose access time lies before the current time less the
 * given seconds.
 */
#include "storage/databases/unused_rows.h"

#include "core/text/date_time.h"
#include "storage/databases/sql_database.h"

namespace {

constexpr std::int64_t kFileTimeUnitsPerSecond = 10'000'000;

}  // namespace

void DeleteRowsUnusedFor(SqlDatabase& database, const std::string& table, std::int64_t seconds) {
  SqlStatement purge;
  // SQLite cannot bind a table name, so it is joined in.
  purge.PrepareOrThrow(database, "DELETE FROM " + table + " WHERE AccessTime<?1");
  purge.BindTime(1, std::int64_t(CurrentFileTime()) - seconds * kFileTimeUnitsPerSecond);
  purge.Step();
}
