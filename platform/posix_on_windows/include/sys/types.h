// The system's sys/types.h, and ssize_t's friends the stand-ins use (posix_on_windows.h).
#pragma once
#include_next <sys/types.h>
