// The system's unistd.h with the POSIX stand-ins of the Windows port's first phase (posix_on_windows.h).
#pragma once
#include_next <unistd.h>
#include "posix_on_windows.h"
