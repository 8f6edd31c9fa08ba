// The system's dirent.h with the POSIX stand-ins of the Windows port's first phase
// (posix_on_windows.h): dirfd names the open folder for fstatat and unlinkat.
#pragma once
#include_next <dirent.h>
#include "posix_on_windows.h"

extern "C++" {
int dirfd(DIR* dir);
}
