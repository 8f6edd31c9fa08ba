// A game controller's steering as the key poll reads it: the d-pad, the left stick past its dead
// zone and the south button, each "down now or pressed since the last poll", as the keys are.
#pragma once

#include "platform/platform.hpp"

class PadPoll {
public:
    // Of the stick's full travel (32767): a worn stick resting a little off centre steers nothing.
    static constexpr int kDeadZone = 8000;

    // A button that stands for a polled key went down or up: d-pad left, d-pad right, south button.
    void Button(PollKey k, bool down);
    // The left stick's horizontal position, -32768 (full left) .. 32767 (full right).
    void Stick(int x);
    // Held now or pressed since the last poll of k; the poll forgets the press.
    bool Take(PollKey k);

private:
    bool button_[3] = {false, false, false};
    bool stick_[3] = {false, false, false};  // the stick past the dead zone, left or right
    bool latched_[3] = {false, false, false};
};
