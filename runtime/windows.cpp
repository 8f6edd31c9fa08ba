// The one place that knows every handler: it connects them to the controls and timers that run them.
#include "runtime/windows.hpp"

#include "missions/missions.hpp"
#include "runtime/events.hpp"
#include "runtime/frame_loop.hpp"
#include "runtime/screens.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"

void ConnectWindows(Game& g) {
    MainWindow& ui = g.ui;
    // The title screen's click areas.
    ui.imgPlay.OnClick = imgPlay_Click;
    ui.imgHS.OnClick = imgHS_Click;
    ui.imgOptions.OnClick = imgOptions_Click;
    ui.imgQuit.OnClick = imgQuit_Click;
    // The ranking label, the name entry's "Okey!" and the ending picture.
    ui.Label2.OnClick = Label2_Click;
    ui.Label7.OnClick = Label7_Click;
    ui.picFinal.OnClick = picFinal_Click;
    // The frame loop's start, the mission start, the mission change and the splash.
    ui.Timer1.OnTimer = Timer1_Timer;
    ui.Timer2.OnTimer = Timer2_Timer;
    ui.Timer3.OnTimer = Timer3_Timer;
    ui.Timer4.OnTimer = Timer4_Timer;
    g.serveWindows = ServeWindows;
}
