/*
 * Cuts, counts, upper-cases and compares UTF-8 text byte by byte, without checking that it is
 * valid, and reads numbers from it.
 */
#include "runtime/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kavro {
namespace {

// In ñ (C3 B1), C3 starts the character and B1, of the form 10xxxxxx, continues it.
bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

std::string_view left(std::string_view text, std::size_t characters) {
    if (text.size() <= characters) return text;  // no more characters than bytes
    for (std::size_t at = 0; at < text.size(); ++at) {
        // "añb" cut to 2 characters ends before b, at byte 3, so ñ stays whole.
        if (starts_character(text[at]) && characters-- == 0) return text.substr(0, at);
    }
    return text;
}

std::size_t count_characters(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, starts_character));
}

void make_upper(char* bytes, std::size_t size) {
    for (std::size_t at = 0; at < size; ++at) bytes[at] = upper_byte(at > 0 ? bytes[at - 1] : '\0', bytes[at]);
}

std::string upper(std::string_view text) {
    std::string result{text};
    make_upper(result.data(), result.size());
    return result;
}

bool same_letters_ignoring_case(std::string_view a, std::string_view b) {
    char previous = '\0';
    for (std::size_t at = 0; at < a.size(); previous = a[at++]) {
        // One `previous` serves both texts, since C3 has no other case and an earlier mismatch has
        // already returned.
        if (upper_byte(previous, a[at]) != upper_byte(previous, b[at])) return false;
    }
    return true;
}

std::optional<double> number_in(std::string_view text) {
    text = trimmed(text);
    while (text.starts_with(' ')) text.remove_prefix(1);
    // `from_chars` takes no leading plus; "+-5" keeps its own and so spells no number.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    if (text.empty()) return 0;

    double number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // "12,5" stops at the comma and gives none; "inf" parses but is not finite.
    if (error == std::errc{} && stop == end && std::isfinite(number)) return number;
    return std::nullopt;
}

double to_number(std::string_view text) { return number_in(text).value_or(0); }

}  // namespace kavro
