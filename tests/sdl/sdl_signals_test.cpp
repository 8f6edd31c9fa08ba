// SIGTERM and SIGINT end the game wherever it waits: SDL's own handler only marks a quit for the
// next time the game serves its events, which a game stuck on something never does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_platform.hpp"

TEST(SdlSignals, AGameStuckAnywhereEndsSoonAfterAnEndRequest) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            SdlPlatform platform;
            platform.UseSettings(Settings(), "");
            std::string error;
            if (!platform.Open(error)) _exit(3);
            kill(getpid(), sig);
            // Stuck: a read nobody will ever answer, as an open of a FIFO without a writer would be.
            int never[2];
            if (pipe(never) != 0) _exit(4);
            char c;
            for (;;) (void)!read(never[0], &c, 1);
        }
        // A child still stuck after 20 s fails.
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 200 && ended == 0; ++i) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) usleep(100000);
        }
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game was still running 20 s after the signal";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        }
    }
}
