// What differs by operating system, behind one set of names: platform/os/unix/ and
// platform/os/windows/ implement it under the same file names, and the build compiles one of the
// two. Paths and texts are UTF-8 on this side on every system.
#pragma once

#include <filesystem>
#include <string>

// A program's own main, which its system's entry point (main.cpp) calls with the command line in
// UTF-8, once the standard streams reach whoever started the program.
int ProgramMain(int argc, char** argv);

namespace os {

// A UTF-8 path as the standard library's path, and back. Said so explicitly: on Windows the library
// reads a plain narrow string in a code page of its own, which turns "山田" into other letters.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace os
