#pragma once
// The purge every cache runs when it opens: rows of a table whose
// AccessTime (seconds since 1970) lies more than a given time in the past.

#include <cstdint>
#include <string>

class SqlDatabase;

// Deletes the rows of the table not used for the seconds; throws SqlError
// when the database refuses. The table name is the program's own.
void DeleteRowsUnusedFor(SqlDatabase& database, const std::string& table, std::int64_t seconds);
