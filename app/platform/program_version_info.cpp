#include "app/platform/program_version_info.h"

ProgramVersionInfo::ProgramVersionInfo() { ReadProgramVersion(*this); }
