// What differs by operating system, behind one set of names: platform/os/unix/ and
// platform/os/windows/ implement it under the same file names, and the build compiles one of the
// two. Paths and texts are UTF-8 on this side on every system.
#pragma once

// A program's own main, which its system's entry point (main.cpp) calls with the command line in
// UTF-8, once the standard streams reach whoever started the program.
int ProgramMain(int argc, char** argv);
