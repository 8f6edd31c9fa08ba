// Starting programs on Unix: posix_spawn, never a shell; each in its own process group, so a
// Ctrl+C at the game's terminal reaches the game alone, which ends them in its own time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/os/os.hpp"

extern char** environ;

namespace os {

long StartProgram(const std::string& program, const std::vector<std::string>& args, int stdinFd, bool quiet) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&files, stdinFd, 0);
    if (quiet) {
        if (stdinFd < 0) posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), &files, &attr, argv.data(), environ)
                 : posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? static_cast<long>(pid) : -1;
}

// The companion ends with its game by its own parent watch, gently, however the game ended.
void LetProgramsFinish() {}

bool ProgramEnded(long id, int& exitCode) {
    int status = 0;
    const pid_t r = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
    exitCode = r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r > 0 || (r < 0 && errno == ECHILD);
}

}  // namespace os
