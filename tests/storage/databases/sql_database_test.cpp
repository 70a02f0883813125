/*
 * Checks that ensuring a schema turns whatever a database file holds into the declared tables and
 * indexes, and keeps the rows when the table already fits. Each test shapes the file through
 * SqliteShell, a separate connection, lets SqlDatabase ensure the schema of the waveform cache,
 * and then asks the file through the shell again. The expected texts are therefore in the shell's
 * output form, one line a row with bars between the columns.
 */
#include "storage/databases/sql_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/text/utf8.h"
#include "storage/databases/waveform_cache.h"
#include "tests/storage/databases/sqlite_shell.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::SqliteShell;

// The column notnull is quoted because it is also a keyword of SQLite.
constexpr char kLayoutQuery[] = "SELECT name,type,\"notnull\",pk FROM pragma_table_info('Images');";
constexpr char kWantedLayout[] =
    "FilePath|TEXT|1|1\nFileWriteTime|INTEGER|0|0\nAccessTime|INTEGER|0|0\n"
    "Channels|INTEGER|0|0\nFrames|INTEGER|0|0\nData|BLOB|0|0\n";
// Sorted by name so that the order of creation does not matter. SQLite itself makes the autoindex
// for the text primary key.
constexpr char kObjectsQuery[] = "SELECT type,name FROM sqlite_master ORDER BY name;";
constexpr char kWantedObjects[] = "table|Images\nindex|ImagesIndex1\nindex|sqlite_autoindex_Images_1\n";
constexpr char kRowCount[] = "SELECT COUNT(*) FROM Images;";
constexpr char kIndexColumns[] = "SELECT name FROM pragma_index_info('ImagesIndex1');";

// Each call of EnsureSchema opens the file with a new SqlDatabase, so nothing remembered from an
// earlier call can hide a wrong file.
class SqlDatabaseTest : public ::testing::Test {
 protected:
  // A file with the schema made by the program and one row in it.
  void MakeSchemaWithRow() {
    ASSERT_TRUE(EnsureSchema());
    SqliteShell(path_, "INSERT INTO Images VALUES('a.wav',1,2,1,10,x'00');");
  }

  bool EnsureSchema() {
    SqlDatabase database;
    EXPECT_TRUE(database.OpenFile(ToUtf8(path_)));
    const bool ensured = database.EnsureSchema(WaveformCache::Schema());
    EXPECT_TRUE(ensured) << database.LastError();
    return ensured;
  }

  // Declared before the path, whose initializer uses it.
  tarvik_test::TempFolder folder_;
  std::wstring path_ = folder_.Path(L"cache.db");
};

TEST_F(SqlDatabaseTest, CreatesTheSchemaAndLeavesAMatchingFileAlone) {
  MakeSchemaWithRow();
  EXPECT_EQ(SqliteShell(path_, kLayoutQuery), kWantedLayout);
  EXPECT_EQ(SqliteShell(path_, kObjectsQuery), kWantedObjects);
  EXPECT_EQ(SqliteShell(path_, kIndexColumns), "AccessTime\n");

  // A second pass over a matching file must not recreate the table: the row is still there.
  ASSERT_TRUE(EnsureSchema());
  EXPECT_EQ(SqliteShell(path_, kRowCount), "1\n");
}

TEST_F(SqlDatabaseTest, TableThatDiffersIsRecreatedEmptyAndOneThatMatchesIsKept) {
  struct Case {
    const char* what;
    const char* columns;
    bool kept;
  };
  // What counts is the layout SQLite reports, not the text of the statement. INT and INTEGER are
  // different type names and cost the table its rows, while another order of the constraints, a
  // default or extra spaces do not.
  const Case cases[] = {
      {"INT for INTEGER", "FilePath TEXT PRIMARY KEY NOT NULL,FileWriteTime INT,AccessTime INTEGER,"
                                "Channels INTEGER,Frames INTEGER,Data BLOB", false},
      {"extra trailing column", "FilePath TEXT PRIMARY KEY NOT NULL,FileWriteTime INTEGER,AccessTime INTEGER,"
                                "Channels INTEGER,Frames INTEGER,Data BLOB,Extra TEXT", false},
      {"one column fewer", "FilePath TEXT PRIMARY KEY NOT NULL,FileWriteTime INTEGER,AccessTime INTEGER,"
                           "Channels INTEGER,Frames INTEGER", false},
      {"key without NOT NULL", "FilePath TEXT PRIMARY KEY,FileWriteTime INTEGER,AccessTime INTEGER,"
                               "Channels INTEGER,Frames INTEGER,Data BLOB", false},
      {"renamed column", "FilePath TEXT PRIMARY KEY NOT NULL,WriteTime INTEGER,AccessTime INTEGER,"
                         "Channels INTEGER,Frames INTEGER,Data BLOB", false},
      {"same layout, other text", "FilePath TEXT NOT NULL PRIMARY KEY, FileWriteTime INTEGER DEFAULT 0,"
                                  "AccessTime INTEGER, Channels INTEGER, Frames INTEGER, Data BLOB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the table also drops its indexes, so each case starts without ImagesIndex1 and the
    // schema pass has to create it even for a table that is kept.
    SqliteShell(path_, std::string("DROP TABLE IF EXISTS Images; CREATE TABLE Images (") + c.columns +
                           "); INSERT INTO Images(FilePath) VALUES('a.wav');");
    ASSERT_TRUE(EnsureSchema());
    if (!c.kept) {
      EXPECT_EQ(SqliteShell(path_, kLayoutQuery), kWantedLayout);
    }
    // The one row inserted above tells a kept table from one created again.
    EXPECT_EQ(SqliteShell(path_, kRowCount), c.kept ? "1\n" : "0\n");
    EXPECT_EQ(SqliteShell(path_, kIndexColumns), "AccessTime\n");
  }
}

TEST_F(SqlDatabaseTest, ChangedIndexIsRecreatedOnTheDeclaredColumns) {
  MakeSchemaWithRow();
  // Another column, an extra column and a wrong order: the index must match in its columns and
  // their order, not just in its name.
  for (const char* columns : {"Channels", "AccessTime,Frames", "Frames,AccessTime"}) {
    SCOPED_TRACE(columns);
    SqliteShell(path_, std::string("DROP INDEX ImagesIndex1; CREATE INDEX ImagesIndex1 ON Images(") + columns + ");");
    ASSERT_TRUE(EnsureSchema());
    EXPECT_EQ(SqliteShell(path_, kIndexColumns), "AccessTime\n");
  }
  EXPECT_EQ(SqliteShell(path_, kRowCount), "1\n");  // an index costs no rows
}

// Names in the file are another program's text: quotes and statement
// fragments in them must neither break the drops nor run.
TEST_F(SqlDatabaseTest, StrayObjectsAreDroppedWhateverTheirNames) {
  MakeSchemaWithRow();
  // The names hold both kinds of quotes, and one would end a statement and drop Images if it were
  // pasted in as text. The index on Other disappears with its table, so the drops must cope with
  // that in whatever order they run. The trigger comes after the row was inserted and so has not
  // emptied the table.
  SqliteShell(path_,
              "CREATE TABLE Other (a);"
              "CREATE TABLE [Odd\"Table'] (a);"
              "CREATE INDEX ImagesIndex7 ON Images(Frames);"
              "CREATE INDEX [x'); DROP TABLE Images; --] ON Images(Channels);"
              "CREATE INDEX [Evil\"Index] ON Other(a);"
              "CREATE INDEX [Evil'Index] ON Images(Data);"
              "CREATE VIEW Peek AS SELECT * FROM Images;"
              "CREATE TRIGGER Spy AFTER INSERT ON Images BEGIN DELETE FROM Images; END;");
  ASSERT_TRUE(EnsureSchema());
  EXPECT_EQ(SqliteShell(path_, kObjectsQuery), kWantedObjects);
  EXPECT_EQ(SqliteShell(path_, kRowCount), "1\n");
}

TEST_F(SqlDatabaseTest, ClosedOrCorruptDatabaseFailsWithAReason) {
  SqlDatabase database;
  // A database that was never opened reports failure instead of throwing.
  EXPECT_FALSE(database.EnsureSchema(WaveformCache::Schema()));

  {
    // The text is no SQLite header. The scope closes the stream, so the bytes are written before
    // the database opens the file.
    std::ofstream out(ToUtf8(path_), std::ios::binary);
    out << std::string(4096, 'x');
  }
  ASSERT_TRUE(database.OpenFile(ToUtf8(path_)));  // SQLite reads the file lazily
  EXPECT_FALSE(database.EnsureSchema(WaveformCache::Schema()));
  EXPECT_FALSE(database.LastError().empty());
}

}  // namespace
