// Choices the scene carries in names: a button or picture named "3" stands for number 3.
#pragma once

#include <cstdint>
#include <string_view>

// The decimal number that the whole of `name` spells (digits only, at most nine of them, so
// it always fits); false for anything else ("", "-1", "2a", " 3").
inline bool nameNumber(std::string_view name, int32_t& out) {
    if (name.empty() || name.size() > 9) return false;
    int32_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}
