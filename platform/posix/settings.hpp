// The player's settings (scale, fullscreen, sound levels, mute, the pause on focus loss): a few
// key=value lines in the user's config folder, read at start and replaced whole at each change.
#pragma once

#include <string>
#include <vector>

struct Settings {
    int scale = 0;  // 0: not chosen yet (the display's default), else 1..kMaxScale
    bool fullscreen = false;
    int effectsLevel = 100;  // 0..100
    int musicLevel = 100;    // 0..100
    bool muted = false;
    bool pauseOnFocusLoss = true;  // play pauses when the window loses the keyboard focus
    // Lines this version does not know (a later version's keys, the player's comments), written
    // back as they were.
    std::vector<std::string> otherLines;
    bool operator==(const Settings&) const = default;
};

constexpr int kMaxScale = 8;

// $XDG_CONFIG_HOME/tidebreaker/settings, else ~/.config/tidebreaker/settings; empty when there is
// no home. Nothing is made on disk.
std::string SettingsFile();

// Reads the lines of a settings file into `out`. Unknown keys are kept aside in `otherLines` (a
// later version's file still loads, and keeps what it says); a line that is not key=value, or a known key with a value
// out of its range, makes the whole file damaged: then `out` holds the defaults and the result is false.
bool ParseSettings(const std::string& text, Settings& out);
std::string FormatSettings(const Settings& s);

// The settings in the file at `path`. A missing file gives the defaults silently; a damaged or
// unreadable one gives them too, with the reason in `warning` (otherwise left empty).
Settings LoadSettings(const std::string& path, std::string& warning);
// Replaces the file at `path` atomically (temporary file, synced, renamed), its folders made
// private first. False when it could not be written.
bool SaveSettings(const std::string& path, const Settings& s);
