// The current directory is searched only up to 258 characters (the host's
// paths have room for longer ones, so the limit itself shows).
#include <gtest/gtest.h>

#include <string>

#include "app/documents/documents_folder.h"
#include "core/files/path_utils.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DocumentsFolderLongCurrentDirectory, SearchedUpTo258Characters) {
  tarvik_test::TempFolder temp;
  tarvik_test::WriteFileBytes(temp.Path(L"Tarvik.ini"), "[Identity]\r\nApplicationName=Tarvik\r\n");
  DocumentsFolderPlaces places;
  places.userDocuments = temp.Path(L"");
  for (const std::size_t length : {258u, 259u}) {
    SCOPED_TRACE(length);
    // The same folder, padded with "/." steps to the length.
    std::wstring current = temp.Path(L"");
    while (current.size() + 2 <= length) current += L"/.";
    if (current.size() < length) current += L"/";
    ASSERT_EQ(current.size(), length);
    places.currentDirectory = current;
    std::wstring user, documents, setup;
    ASSERT_TRUE(DocumentsFolder::Locate(places, user, documents, setup));
    // D holds the same file, so only the current directory's turn tells.
    EXPECT_EQ(documents == current, length == 258);
  }
}

}  // namespace
