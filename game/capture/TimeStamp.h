// Local dates and times written into picture names, in patterns such as "yyyy-MM-dd_HH-mm-ss".
#pragma once

#include <string>
#include <string_view>

#include "engine/Clock.h"

// Writes `when` in `pattern`: yyyy (year), yy (its last two digits), MM, dd, HH, mm, ss (two
// digits each); every other character stands for itself.
std::string formatTimeStamp(const eng::DateTime& when, std::string_view pattern);
