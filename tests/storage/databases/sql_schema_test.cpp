/*
 * Checks the SQL text built from table descriptions: creating and filling tables, deriving indexes
 * from column flags, and quoting names. Nothing is run against a database, so the exact strings
 * are compared.
 */
#include "storage/databases/sql_schema.h"

#include <gtest/gtest.h>

#include "storage/databases/waveform_cache.h"

namespace {

TEST(SqlSchemaTest, StatementsOfATable) {
  const SqlTable& images = WaveformCache::Schema().front();
  EXPECT_EQ(images.InsertOrReplaceSql(), "INSERT OR REPLACE INTO Images VALUES(?,?,?,?,?,?);");
  EXPECT_EQ(images.CreateSql(),
            "CREATE TABLE Images (FilePath TEXT PRIMARY KEY NOT NULL,FileWriteTime INTEGER,AccessTime INTEGER,"
            "Channels INTEGER,Frames INTEGER,Data BLOB)");
  // A table without columns gives no statement. The extra parentheses keep the macro from
  // splitting its arguments at the commas inside the braces.
  EXPECT_EQ((SqlTable{"Empty", {}}.InsertOrReplaceSql()), "");

  // With two key columns the key moves to a clause at the end, and neither column gets the inline
  // PRIMARY KEY NOT NULL that a single key has.
  const SqlTable keyed{"Pairs",
                       {{"A", kSqlText | kSqlBlob | kSqlPrimaryKey},  // text wins over blob
                        {"B", kSqlTime | kSqlPrimaryKey | kSqlNoCase},
                        {"C", kSqlReal | kSqlInteger | kSqlNotNull},  // integer wins over real
                        {"D", kSqlAutoIncrement}}};
  EXPECT_EQ(keyed.CreateSql(),
            "CREATE TABLE Pairs (A TEXT,B INTEGER COLLATE NOCASE,C INTEGER NOT NULL,D AUTOINCREMENT, PRIMARY KEY(A,B))");
}

TEST(SqlSchemaTest, IndexesFollowTheColumnFlags) {
  // Each flag bit from 0x200 up stands for one index number: 0x200 is 1, 0x400 is 2 and 0x1000 is
  // 4. Column b has 0x1200 and so is in indexes 1 and 4, a and c share 2, and the unused 3 leaves
  // a gap in the numbers.
  const SqlSchema schema{{"T", {{"a", kSqlInteger | 0x400}, {"b", kSqlText | 0x1200}, {"c", kSqlInteger | 0x400}}},
                         {"U", {{"x", kSqlInteger}}}};
  const std::vector<SqlIndex> indexes = DeriveIndexes(schema);
  ASSERT_EQ(indexes.size(), 3u);
  EXPECT_EQ(indexes[0].CreateSql(), "CREATE INDEX IF NOT EXISTS TIndex1 ON T (b)");
  EXPECT_EQ(indexes[1].CreateSql(), "CREATE INDEX IF NOT EXISTS TIndex2 ON T (a,c)");
  EXPECT_EQ(indexes[2].CreateSql(), "CREATE INDEX IF NOT EXISTS TIndex4 ON T (b)");
  EXPECT_EQ((SqlIndex{"X", "T", {}}.CreateSql()), "");
}

TEST(SqlSchemaTest, QuotedIdentifiers) {
  EXPECT_EQ(QuoteIdentifier("Images"), "\"Images\"");
  // A double quote inside the name is doubled; a single quote stays as it is.
  EXPECT_EQ(QuoteIdentifier("a\"b'c"), "\"a\"\"b'c\"");
  EXPECT_EQ(QuoteIdentifier(""), "\"\"");
}

}  // namespace
