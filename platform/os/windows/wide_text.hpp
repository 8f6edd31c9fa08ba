// The game's text is UTF-8 everywhere; Windows' own calls speak UTF-16.
#pragma once

#include <string>

std::string Utf8(const wchar_t* wide);
std::wstring Wide(const std::string& utf8);
