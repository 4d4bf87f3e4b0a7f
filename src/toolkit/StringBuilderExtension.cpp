/*
 * Appends numbers to a caller's string without building temporaries. The short overloads fill in
 * defaults and forward to a core for their type; the signed core writes the sign and passes the
 * magnitude to the unsigned one, and the float core writes its whole part and its fraction as two
 * integers. Each call returns the same string, so calls can be chained.
 */
#include "toolkit/StringBuilderExtension.h"

#include <cmath>
#include <limits>

using SB = StringBuilderExtension;

namespace {

// Zero still counts as one digit. 255 in base 16 divides once to 15, giving 2.
std::uint32_t digitCount(std::uint32_t value, std::uint32_t base) {
    std::uint32_t n = 1;
    while (value >= base) {
        value /= base;
        ++n;
    }
    return n;
}

// Float to int32 without the undefined behaviour of an out-of-range cast.
std::int32_t clampToInt(double v) {
    // Only NaN differs from itself; it becomes 0.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::string& SB::Concat(std::string& sb, std::uint32_t uint_val, std::uint32_t pad_amount, char pad_char,
                        std::uint32_t base_val) {
    // An unsupported base falls back to decimal, which also prevents division by zero and reads
    // past the digit table.
    if (base_val < 2 || base_val > 16) base_val = 10;
    const std::uint32_t n = digitCount(uint_val, base_val);
    const std::size_t length = std::max(pad_amount, n);
    // Appends the full width as padding, then overwrites it from the right, since digits come out
    // lowest first: 42 padded to 5 with '0' goes from "00000" to "00042". A number wider than the
    // padding is not cut.
    sb.append(length, pad_char);
    std::size_t at = sb.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        sb[--at] = ms_digits[uint_val % base_val];
        uint_val /= base_val;
    }
    return sb;
}

std::string& SB::Concat(std::string& sb, std::uint32_t v) { return Concat(sb, v, 0u, ms_default_pad_char, 10u); }
std::string& SB::Concat(std::string& sb, std::uint32_t v, std::uint32_t pad) {
    return Concat(sb, v, pad, ms_default_pad_char, 10u);
}
std::string& SB::Concat(std::string& sb, std::uint32_t v, std::uint32_t pad, char c) { return Concat(sb, v, pad, c, 10u); }

std::string& SB::Concat(std::string& sb, std::int32_t int_val, std::uint32_t pad_amount, char pad_char,
                        std::uint32_t base_val) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(int_val);
    if (int_val < 0) {
        sb += '-';
        // Unsigned wraparound gives the magnitude: -5 is stored as 4294967291, and 0 minus that is
        // 5. The sign is not counted in the padding, so -7 padded to 3 becomes "-007".
        magnitude = 0u - magnitude;  // also right for the smallest value
    }
    return Concat(sb, magnitude, pad_amount, pad_char, base_val);
}

std::string& SB::Concat(std::string& sb, std::int32_t v) { return Concat(sb, v, 0u, ms_default_pad_char, 10u); }
std::string& SB::Concat(std::string& sb, std::int32_t v, std::uint32_t pad) {
    return Concat(sb, v, pad, ms_default_pad_char, 10u);
}
std::string& SB::Concat(std::string& sb, std::int32_t v, std::uint32_t pad, char c) { return Concat(sb, v, pad, c, 10u); }

std::string& SB::Concat(std::string& sb, float float_val, std::uint32_t decimal_places, std::uint32_t pad_amount,
                        char pad_char) {
    if (decimal_places == 0) {
        // Moves half a unit away from zero before truncating: 2.5 gives 3 and -2.5 gives -3.
        const double rounded = float_val >= 0.0f ? float_val + 0.5 : float_val - 0.5;
        return Concat(sb, clampToInt(std::trunc(rounded)), pad_amount, pad_char, 10u);
    }
    const std::int32_t whole = clampToInt(std::trunc(static_cast<double>(float_val)));
    Concat(sb, whole, pad_amount, pad_char, 10u);
    sb += '.';
    // The absolute value keeps the fraction positive: -3.25 at 2 places has whole -3 and fraction
    // 0.25, scaled to 25.
    double fraction = std::fabs(static_cast<double>(float_val) - whole);
    for (std::uint32_t i = 0; i < decimal_places; ++i) fraction *= 10.0;
    // The cap keeps large scaled values within range of the cast below.
    fraction = std::min(std::floor(fraction + 0.5), 4294967295.0);
    // Zero padding keeps the fraction's leading zeros: 1.05 at 2 places has fraction 5, written as
    // "05".
    return Concat(sb, static_cast<std::uint32_t>(fraction), decimal_places, '0', 10u);
}

std::string& SB::Concat(std::string& sb, float v) { return Concat(sb, v, ms_default_decimal_places, 0u, ms_default_pad_char); }
std::string& SB::Concat(std::string& sb, float v, std::uint32_t places) {
    return Concat(sb, v, places, 0u, ms_default_pad_char);
}
std::string& SB::Concat(std::string& sb, float v, std::uint32_t places, std::uint32_t pad) {
    return Concat(sb, v, places, pad, ms_default_pad_char);
}

std::string& SB::Clear(std::string& sb) {
    sb.clear();
    // The length is zero here, so appending exactly the capacity cannot reallocate.
    sb.append(sb.capacity(), ' ');
    sb.clear();
    return sb;
}
