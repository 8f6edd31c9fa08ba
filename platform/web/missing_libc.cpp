// What emscripten's C library lacks and platform/common links: posix_spawnp, which starts a
// program found in PATH. A page starts none (the web platform plays the music itself and opens
// pages in tabs), so it always fails.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
