#pragma once
// Numbers as text, the same on every build of the game: the web build's C++ library has no
// floating-point to_chars or from_chars, and a number written on one build must read back the
// same on the other.
#include <string>
#include <string_view>

namespace sr::NumberText {

// The shortest text that reads back as exactly v: "0.1", "1e+20", "-0", "inf", "nan". Plain
// or scientific, whichever is shorter (plain on a tie).
std::string Format(double v);
std::string Format(float v);

enum class Read { Ok, Invalid, OutOfRange };
// All of text as a number: an optional '-', digits with an optional '.', an optional exponent.
// No spaces, '+', "inf" or "nan". OutOfRange when the value is beyond the type's finite range
// or is not zero but would read as zero.
Read Parse(std::string_view text, double& out);
Read Parse(std::string_view text, float& out);

}  // namespace sr::NumberText
