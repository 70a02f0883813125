#pragma once
// The files a project uses, as the file browser marks them: the project
// file, its window and timeline pictures, then the file of every sound in
// the project's tree order. Empty paths are left out.

#include <string>
#include <vector>

class Project;

std::vector<std::wstring> ProjectUsedPaths(const Project& project);
