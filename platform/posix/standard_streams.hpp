// Standard input, output and error kept open, whatever the launcher left the program.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first thing in main:
// a program started with them closed would otherwise hand them to the first files it opens, and a
// message to stderr would land in the X connection or the instance lock.
void OpenStandardStreams();
