#pragma once
// Numbers as text, the way the game's stored values and labels have always been written and read,
// in the invariant culture ('.' for decimals, ',' for digit groups) on every device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gorge::NumberText {

// General format with 7 significant digits: 0.5 -> "0.5", 1/3 -> "0.3333333". The exponent form
// ("1E+07", "1.5E-05") only for decimal exponents of -5 and below or 7 and above.
// "NaN", "Infinity", "-Infinity"; negative zero is "0".
std::string general(float value);

// A fixed number of decimals, like the formats "0." (0 decimals) and "0.0" (1 decimal): the value
// is first cut to 7 significant digits, then rounded half away from zero on those digits, so
// 2.5 -> "3", -2.5 -> "-3", and 2.675 with 2 decimals -> "2.68". A result that is zero has no sign.
std::string fixed(float value, int decimals);

// Decimal 32-bit integer: white space at both ends and one leading sign allowed, nothing else.
// nullopt for anything else, including values outside the 32-bit range.
std::optional<std::int32_t> parseInt(std::string_view text);

// Lenient float: white space at both ends, a leading sign, digit-group commas in the integer part,
// a decimal point, an exponent, and "NaN", "Infinity", "-Infinity". nullopt for anything else and
// for values too large for a float.
std::optional<float> parseFloat(std::string_view text);

}  // namespace gorge::NumberText
