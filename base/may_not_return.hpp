// MAY_NOT_RETURN marks a procedure that may not come back to its caller: it yields to the window
// system (itself or through what it calls), and a handler run there can start a new run of the
// frame loop (LoopRestart) or end the program (ProgramExit), which unwinds the stack from that
// yield. A caller must leave the game's state whole before such a call and look at it afresh
// after it. The marker does nothing to the code: it tells the reader, at the declaration.
#pragma once

#define MAY_NOT_RETURN
