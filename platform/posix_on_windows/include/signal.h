// The system's signal.h with the POSIX stand-ins of the Windows port's first phase (posix_on_windows.h).
#pragma once
#include_next <signal.h>
#include "posix_on_windows.h"
