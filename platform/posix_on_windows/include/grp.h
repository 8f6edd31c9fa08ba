// grp.h, which Windows lacks: the POSIX stand-ins of the Windows port's first phase (posix_on_windows.h).
#pragma once
#include "posix_on_windows.h"
