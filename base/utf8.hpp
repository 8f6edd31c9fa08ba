// How UTF-8 bytes sort themselves into characters: the one rule that the name box, the scenario
// reader, the real platform's text input and the word wrapping all walk text by.
#pragma once

#include <cstddef>

// True for a byte that continues a character (10xxxxxx) rather than starting one.
constexpr bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The bytes of the character that `lead` starts, read from its high bits; 1 for a byte that
// starts no longer character (ASCII, or a stray continuation byte).
constexpr size_t Utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }
