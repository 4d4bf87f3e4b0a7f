#pragma once

#include <cstdint>
#include <string>

// Numbers written straight into a reusable character buffer: no temporary string per number, so
// a HUD can rebuild its figures every frame without allocating once the buffer has grown.
struct StringBuilderExtension {
    static constexpr char ms_digits[17] = "0123456789ABCDEF";
    static constexpr std::uint32_t ms_default_decimal_places = 5;
    static constexpr char ms_default_pad_char = '0';

    // Unsigned core: at least pad_amount characters, padded on the left; bases 2 to 16.
    static std::string& Concat(std::string& string_builder, std::uint32_t uint_val, std::uint32_t pad_amount,
                               char pad_char, std::uint32_t base_val);
    static std::string& Concat(std::string& string_builder, std::uint32_t uint_val);
    static std::string& Concat(std::string& string_builder, std::uint32_t uint_val, std::uint32_t pad_amount);
    static std::string& Concat(std::string& string_builder, std::uint32_t uint_val, std::uint32_t pad_amount,
                               char pad_char);

    // Signed core: the minus sign comes before the padding.
    static std::string& Concat(std::string& string_builder, std::int32_t int_val, std::uint32_t pad_amount,
                               char pad_char, std::uint32_t base_val);
    static std::string& Concat(std::string& string_builder, std::int32_t int_val);
    static std::string& Concat(std::string& string_builder, std::int32_t int_val, std::uint32_t pad_amount);
    static std::string& Concat(std::string& string_builder, std::int32_t int_val, std::uint32_t pad_amount,
                               char pad_char);

    // Float core: 0 places rounds half away from zero; otherwise integer part, ".", fraction.
    static std::string& Concat(std::string& string_builder, float float_val, std::uint32_t decimal_places,
                               std::uint32_t pad_amount, char pad_char);
    static std::string& Concat(std::string& string_builder, float float_val);
    static std::string& Concat(std::string& string_builder, float float_val, std::uint32_t decimal_places);
    static std::string& Concat(std::string& string_builder, float float_val, std::uint32_t decimal_places,
                               std::uint32_t pad_amount);

    // Empties the buffer and keeps its storage, filled with spaces.
    static std::string& Clear(std::string& sb);
};
