#pragma once
// The audio status report as a text file: UTF-8 without a byte-order mark,
// an existing file replaced.

#include <string>

#include "core/files/file_status.h"

FileStatus WriteReportTextFile(const std::wstring& path, const std::wstring& text);

// The message queued when the report could not be written.
std::wstring ReportNotWrittenText(const std::wstring& path, FileStatus status);
