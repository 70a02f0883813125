#pragma once
// Host tree only: the system form of one of the program's paths (UTF-8, with
// backslashes taken as separators so that paths built the Windows way work).

#include <string>

std::string PosixPath(const std::wstring& path);
