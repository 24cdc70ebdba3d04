/*
 * Writes floats as decimal text and reads numbers back without depending on the device's locale.
 * Both writers first sort out NaN and the infinities, then work on the seven rounded digits and
 * the decimal exponent from sevenDigits, placing the point by string operations. The two parsers
 * trim white space, check the characters themselves and return nullopt at the first thing that
 * does not fit.
 */
#include "store/NumberText.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gorge::NumberText {

namespace {
// A float cut to 7 significant digits: d.dddddd x 10^exponent.
struct SevenDigits {
    bool negative = false;
    // Seven characters in every case; the first is nonzero unless the value is zero, and the
    // decimal point belongs right after it.
    std::string digits = "0000000";
    int exponent = 0;
};

// Expects a finite value, so callers deal with special() first. 16777216 prints as 1.6777216e7;
// the eighth digit, 6, rounds the first seven up to 1677722 with exponent 7.
SevenDigits sevenDigits(float value) {
    SevenDigits d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    // 120 decimals print every float exactly, so the eighth digit decides the rounding with no
    // earlier rounding in the way.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.120e", std::fabs(static_cast<double>(value)));
    std::string all;
    const char* p = buffer;
    // Keeping the digits alone drops the decimal separator, whichever character the current locale
    // prints. The loop ends on the 'e', so the exponent starts one character further.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') all.push_back(*p);
    d.exponent = std::atoi(p + 1);
    d.digits = all.substr(0, 7);
    if (all[7] >= '5') {
        int i = 6;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // The carry ran through seven nines. The float nearest 0.01 is 9.9999999776e-3: its
            // eighth digit is 7, so the digits become 1000000 and the exponent goes from -3 to -2.
            d.digits = "1000000";
            ++d.exponent;
        }
    }
    return d;
}

// Returns nullptr for a finite value, which tells the caller to go on with the digits.
const char* special(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Adds one unit in the last place of a string of decimal digits; may grow it by one digit.
void increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when no digit could absorb the carry: "99" has become "00" and now becomes "100".
    digits.insert(digits.begin(), '1');
}
}  // namespace

std::string general(float value) {
    if (const char* s = special(value)) return s;
    if (value == 0) return "0";
    SevenDigits d = sevenDigits(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int e = d.exponent;
    std::string out = d.negative ? "-" : "";
    if (e > -5 && e < 7) {
        if (e < 0) {
            // 0.05 has exponent -2, so one zero stands between the point and the 5.
            out += "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
        } else {
            size_t whole = static_cast<size_t>(e) + 1;
            // 1200 is down to the digits "12" but has exponent 3, so four whole places are needed
            // and two zeros come back. 12.5 has more digits than whole places and gets a point
            // after the second.
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + exponent;
}

std::string fixed(float value, int decimals) {
    if (const char* s = special(value)) return s;
    if (decimals < 0) decimals = 0;
    SevenDigits d = sevenDigits(value);
    size_t places = static_cast<size_t>(decimals);
    std::string whole, fraction;
    if (d.exponent >= 0) {
        size_t count = static_cast<size_t>(d.exponent) + 1;
        // Places beyond the seventh digit are filled with zeros: 16777216 comes out as 16777220.
        whole = count <= 7 ? d.digits.substr(0, count) : d.digits + std::string(count - 7, '0');
        fraction = count < 7 ? d.digits.substr(count) : "";
    } else {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    }
    if (fraction.size() > places) {
        bool up = fraction[places] >= '5';
        fraction.resize(places);
        if (up) {
            // Whole part and fraction are rounded as one number so that a carry can cross the
            // point. 9.96 with 1 decimal gives "99", then "100"; splitting from the right yields
            // "10" and "0".
            std::string all = whole + fraction;
            increment(all);
            whole = all.substr(0, all.size() - places);
            fraction = all.substr(all.size() - places);
        }
    } else {
        fraction.append(places - fraction.size(), '0');
    }
    size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    // Tested after rounding, because -0.04 with 1 decimal becomes zero only then.
    bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !zero ? "-" : "";
    out += whole;
    if (places > 0) out += "." + fraction;
    return out;
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        // 2147483648 itself passes, being the magnitude of the smallest negative value; the check
        // below refuses it without a minus sign.
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    std::int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<float> parseFloat(std::string_view text) {
    std::string_view s = trim(text);
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();

    // Checked here against the invariant grammar; strtod only converts what has been checked.
    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
    int digits = 0;
    // A comma is skipped anywhere after the first digit and group lengths are not checked: "1,2,3"
    // reads as 123.
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == ',' && digits > 0)); ++i) {
        if (s[i] == ',') continue;
        clean.push_back(s[i]);
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back(s[i++]);
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits) clean.push_back(s[i]);
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, a lone "." or sign does
    // not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
        size_t start = i;
        for (; i < s.size() && isDigit(s[i]); ++i) clean.push_back(s[i]);
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    // Created at the first call and kept, so that '.' is the decimal point whatever locale the
    // process has set.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    double v = strtod_l(clean.c_str(), nullptr, c);
    // ERANGE is also reported for values too small for a double; those are accepted as zero or
    // nearly zero.
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    float f = static_cast<float>(v);
    // 1e39 fits a double but turns infinite as a float.
    if (std::isinf(f)) return std::nullopt;
    return f;
}

}  // namespace gorge::NumberText
