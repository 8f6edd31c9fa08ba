// The entry point on Unix: the command line is already the program's, as bytes.
#include "platform/os/os.hpp"

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
