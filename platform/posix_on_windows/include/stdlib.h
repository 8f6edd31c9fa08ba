// The system's stdlib.h with the POSIX stand-ins of the Windows port's first phase (posix_on_windows.h).
#pragma once
#include_next <stdlib.h>
#include "posix_on_windows.h"
