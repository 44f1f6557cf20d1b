// Choices travel between stages as small numbers read from the names of pictures and
// objects ("3" is 3, "03" is 3 as well).
#pragma once

#include <cstdint>
#include <string>

// The decimal number that the whole of `name` spells, or false for anything else (empty, a
// sign, a letter, more digits than a 32-bit number holds).
inline bool numberFromName(const std::string& name, int32_t& out) {
    if (name.empty() || name.size() > 9) return false;
    int32_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}
