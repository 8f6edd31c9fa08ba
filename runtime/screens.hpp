// The main window's handlers: start-up, screens, new game, mission start, shut-down.
#pragma once

#include "base/may_not_return.hpp"
#include "platform/platform.hpp"

struct Game;

// A second instance ends the program here (ProgramExit).
MAY_NOT_RETURN void Form_Load(Game& g);
void Timer2_Timer(Game& g);
void Timer4_Timer(Game& g);
void imgPlay_Click(Game& g);
void imgHS_Click(Game& g);
void imgOptions_Click(Game& g);
[[noreturn]] void imgQuit_Click(Game& g);
void Label2_Click(Game& g);
void Form_Resize(Game& g);
[[noreturn]] void Form_Unload(Game& g);
// Routes one window event to the handler of the control it reaches.
MAY_NOT_RETURN void DispatchEvent(Game& g, const InputEvent& ev);
