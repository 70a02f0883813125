#pragma once
// Names for the temporary file that a save writes before it replaces its
// target.

#include <string>

// The first of target + "Temp001" ... target + "Temp999" that does not
// exist; empty when every one does.
std::wstring FreeTempPathFor(const std::wstring& target);
