/*
 * Checks prepared statements: how times are bound, and how failures come out. Preparing reports
 * failure by its result, while stepping throws SqlError, since its false already means that no row
 * is left. The failures need a database file, because two connections have to compete for it.
 */
#include "storage/databases/sql_statement.h"

#include <gtest/gtest.h>

#include "core/text/utf8.h"
#include "storage/databases/sql_database.h"
#include "storage/databases/sql_error.h"
#include "tests/support/temp_folder.h"

namespace {

// File times count in units of 100 nanoseconds.
constexpr std::int64_t kSecond = 10'000'000;

TEST(SqlStatementTest, BindTimeGivesWholeSecondsSince1970) {
  SqlDatabase database;
  ASSERT_TRUE(database.OpenFile(":memory:"));
  // The difference from kEpoch is divided by kSecond and the fraction dropped: 1.5 seconds before
  // 1970 gives -1, not -2. File time 0 lies 11644473600 seconds before 1970.
  const struct {
    std::int64_t fileTime;
    std::int64_t seconds;
  } cases[] = {
      {SqlDatabase::kEpoch + 10 * kSecond, 10},
      {SqlDatabase::kEpoch + 10 * kSecond + kSecond - 1, 10},
      {SqlDatabase::kEpoch - kSecond - kSecond / 2, -1},  // toward zero
      {0, -11'644'473'600},
  };
  for (const auto& c : cases) {
    SqlStatement select;
    ASSERT_TRUE(select.Prepare(database, "SELECT ?1"));
    select.BindTime(1, c.fileTime);
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.ColumnInt64(0), c.seconds) << c.fileTime;
    EXPECT_FALSE(select.Step());
  }
}

TEST(SqlStatementTest, FailuresOfTextAndStepAndClosedDatabase) {
  tarvik_test::TempFolder folder;
  const std::string path = ToUtf8(folder.Path(L"busy.db"));
  SqlDatabase holder;
  SqlDatabase other;
  ASSERT_TRUE(holder.OpenFile(path));
  ASSERT_TRUE(other.OpenFile(path));
  holder.Execute("CREATE TABLE T (a)");

  SqlStatement statement;
  EXPECT_FALSE(statement.Prepare(other, "SELEKT 1"));
  EXPECT_THROW(statement.Step(), SqlError);

  // Prepared before the lock is taken, because preparing may have to read the schema from the
  // file.
  ASSERT_TRUE(statement.Prepare(other, "SELECT COUNT(*) FROM T"));
  holder.Execute("BEGIN EXCLUSIVE");
  // Caught by hand so that the error code can be checked too.
  try {
    statement.Step();
    ADD_FAILURE() << "a locked database stepped";
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Code(), 5);  // busy
  }
  holder.Execute("COMMIT");

  ASSERT_TRUE(statement.Prepare(other, "SELECT COUNT(*) FROM T")) << other.ErrorText();
  other.Close();  // finalizes what was prepared on it
  // The statement must notice that its database has closed, or it would go on using a finalized
  // handle.
  EXPECT_FALSE(statement.IsPrepared());
  EXPECT_FALSE(statement.Prepare(other, "SELECT 1"));
}

}  // namespace
