#pragma once
// The program's handler of files dropped onto a project's object list: the
// living application imports them (application_filework_win32.cpp).

#include <string>

#include "core/project_lock.h"

class DatabaseObject;

void DropFileIntoApplication(LockToken& token, DatabaseObject* project, DatabaseObject* target,
                             const std::wstring& path, bool copy, const void* view);
