#pragma once
// How failed file operations are told to the user: the fixed texts of the
// file statuses, the messages of a failed open, save or folder creation, and
// the one reporting rule that queues them as errors.

#include <string>
#include <string_view>

#include "core/files/file_status.h"
#include "core/messages/message_texts.h"

class MessageQueue;

// The message formats; {} is the file-name part of the path (the whole
// folder path for the folder text).
inline constexpr std::wstring_view kCouldNotOpenFileText = kTextCouldNotOpenFile;
inline constexpr std::wstring_view kCouldNotSaveFileText = kTextCouldNotSaveFile;
inline constexpr std::wstring_view kCouldNotCreateDirectoryText = kTextCouldNotCreateDirectory;
inline constexpr std::wstring_view kNewerFormatText =
    L"The file format used in this file is from a newer version of Tarvik.\nPlease install the latest Tarvik "
    L"release.";

// Appends two line breaks and the status's fixed text when it has one;
// otherwise leaves the message as it is.
void AppendFileStatusText(std::wstring& message, FileStatus status);

// The message for a failed operation on path: prefix with the path's file
// name, then the newer-format text for -897 or the status's text. Empty
// when there is nothing to report (0, a positive status or -986).
std::wstring FileFailureMessage(std::wstring_view prefix, std::wstring_view path, FileStatus status);

// Queues FileFailureMessage as an error, when there is one.
void ReportFileFailure(MessageQueue& messages, std::wstring_view prefix, std::wstring_view path,
                       FileStatus status);

// The message of a failed save of path ("Could not save file ..." with the
// status's text). A save whose new content survives in a temporary file
// beside the untouched old one (its replace failed) names that file too.
std::wstring SaveFailureMessage(std::wstring_view path, FileStatus status, std::wstring_view keptTemporary = {});
