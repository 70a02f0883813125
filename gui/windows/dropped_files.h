#pragma once
// The file paths of a shell drop (an HDROP handle), each read at its full
// length however long it is (windows tree).

#include <string>
#include <vector>

std::vector<std::wstring> ReadDroppedFilePaths(void* drop);
