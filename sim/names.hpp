// The names a scenario can print, set and expect: state variables, table fields, control
// properties and a few views of the simulation.
#pragma once

#include <string>

struct Game;
class SimPlatform;

// Printed form of EXPR; false with a message when the name is unknown.
bool ReadName(Game& g, SimPlatform& sim, const std::string& expr, std::string& value, std::string& error);
// Assigns VALUE to EXPR; false with a message when the name is unknown or the value is bad.
bool WriteName(Game& g, SimPlatform& sim, const std::string& expr, const std::string& value, std::string& error);
