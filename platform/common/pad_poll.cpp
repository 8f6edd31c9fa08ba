// A game controller's steering as the key poll reads it.
#include "platform/common/pad_poll.hpp"

void PadPoll::Button(PollKey k, bool down) {
    int i = static_cast<int>(k);
    if (down && !button_[i]) latched_[i] = true;
    button_[i] = down;
}

void PadPoll::Stick(int x) {
    const bool left = x < -kDeadZone;
    const bool right = x > kDeadZone;
    // Pushing the stick over the dead zone counts as a press, so a flick between two polls steers.
    if (left && !stick_[0]) latched_[0] = true;
    if (right && !stick_[1]) latched_[1] = true;
    stick_[0] = left;
    stick_[1] = right;
}

bool PadPoll::Take(PollKey k) {
    int i = static_cast<int>(k);
    bool r = button_[i] || stick_[i] || latched_[i];
    latched_[i] = false;
    return r;
}
