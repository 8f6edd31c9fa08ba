// The main window's handlers: start-up, screens, new game, mission start, shut-down.
#pragma once

#include "platform/platform.hpp"

struct Game;

void Form_Load(Game& g);
void Timer2_Timer(Game& g);
void Timer4_Timer(Game& g);
void imgPlay_Click(Game& g);
void imgHS_Click(Game& g);
void imgOptions_Click(Game& g);
void imgQuit_Click(Game& g);
void Label2_Click(Game& g);
void Form_Resize(Game& g);
[[noreturn]] void Form_Unload(Game& g);
// Routes one window event to the handler of the control it reaches.
void DispatchEvent(Game& g, const InputEvent& ev);
