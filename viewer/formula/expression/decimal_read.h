// Reading a floating-point number from text exactly as std::from_chars does
// (general format): the same characters taken, the same double, the same
// errors. Some standard libraries (the web build's) have no from_chars for
// double; there the same reading is made over strtod.
#pragma once

#include <charconv>

namespace grani {

// std::from_chars(first, last, value) for double, wherever it is built.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value);

// The reading over strtod that stands in where the library lacks it; always
// built, so a test can hold it against std::from_chars.
std::from_chars_result ReadDoubleByStrtod(const char* first, const char* last, double& value);

}  // namespace grani
