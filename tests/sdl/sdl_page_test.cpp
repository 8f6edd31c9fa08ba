// The game's page: where no opener or no browser shows it, one line on stderr names its file, and
// nothing the opener (or a browser it starts) prints reaches the game's terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.hpp"

namespace {

TEST(SdlPage, WithoutOpenerOrBrowserOneLineNamesThePage) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char dir[] = "/tmp/tb-page-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string bin = dir, page = "/games/tidebreaker/page/index.html";
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // A stand-in opener that talks on both outputs, as a browser does, and ends with the given
    // status, as xdg-open does when no browser is there.
    auto opener = [&](int status) {
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho opened\necho 'dbus: no session' >&2\nexit " << status
                                         << "\n";
        chmod((bin + "/xdg-open").c_str(), 0755);
    };
    struct Case {
        const char* what;
        int status;  // -1: no xdg-open at all
        bool told;
    } cases[] = {{"no opener", -1, true}, {"no browser", 3, true}, {"the page shown", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink((bin + "/xdg-open").c_str());
        if (c.status >= 0) opener(c.status);
        setenv("PATH", bin.c_str(), 1);
        auto platform = std::make_unique<SdlPlatform>();
        std::string error;
        ASSERT_TRUE(platform->Open(error)) << error;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform->OpenPage(page), c.status >= 0);
        // The opener is reaped in the waits.
        for (int64_t end = platform->Tick() + 1500; platform->Tick() < end;)
            platform->WaitUntil(platform->Tick() + 100);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        setenv("PATH", oldPath.c_str(), 1);
        if (c.told) {
            EXPECT_NE(err.find(page + "\n"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
    unlink((bin + "/xdg-open").c_str());
    rmdir(dir);
}

}  // namespace
