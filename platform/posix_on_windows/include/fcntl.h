// The system's fcntl.h with the POSIX stand-ins of the Windows port's first phase (posix_on_windows.h).
#pragma once
#include_next <fcntl.h>
#include "posix_on_windows.h"
