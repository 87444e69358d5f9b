/*
 * Creates the tables or opens a period through the engine's C calls, and turns engine errors and
 * data into text fit for a terminal. A failed engine call leaves its reason in kavro_error, which
 * report_failure prints through escaped. The column helpers share one test for where a UTF-8
 * character begins.
 */
#include "host/host.hpp"

#include <algorithm>
#include <iostream>

#include "host/sample.hpp"

namespace kavro::console {
namespace {

// Continuation bytes have the form 10xxxxxx: in "ñ" (C3 B1), C3 counts and B1 does not.
bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

int init(const Options& options) {
    if (kavro_create(options.database.c_str(), options.sample ? sample_company : nullptr) != KAVRO_DONE)
        return report_failure();
    std::cout << "Created the payroll tables" << (options.sample ? ", with the sample company.\n" : ".\n");
    return KAVRO_DONE;
}

// The period is prepared only once the database is open. The struct borrows its strings from
// options, which outlive both calls.
bool open_period(const Options& options) {
    const kavro_period period{options.type.c_str(), options.payroll_class.c_str(), options.year.c_str(),
                              options.month.c_str(), options.period.c_str()};
    return kavro_open(options.database.c_str()) == KAVRO_DONE && kavro_prepare(&period) == KAVRO_DONE;
}

int report_failure() {
    std::string error = kavro_error();
    // Done before escaping, which would turn each line break into a visible \x0A.
    std::ranges::replace(error, '\n', ' ');
    error = escaped(error);  // it may quote the data
    std::cerr << "kavro: " << error << '\n';
    return KAVRO_FAILED;
}

std::size_t width_of(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, starts_character));
}

std::string escaped(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // U+0080 to U+009F are controls too; some terminals take U+009B for the start of an escape sequence.
        const bool wide_control = byte == 0xC2 && at + 1 < text.size()
                               && static_cast<unsigned char>(text[at + 1]) >= 0x80
                               && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && !wide_control) {
            shown += text[at];
            continue;
        }
        const auto code = wide_control ? static_cast<unsigned char>(text[++at]) : byte;
        shown += wide_control ? "\\u00" : "\\x";
        shown += digits[code >> 4];
        shown += digits[code & 0xF];
    }
    return shown;
}

std::string fitted(std::string_view text, std::size_t width) {
    std::size_t size = 0;
    std::size_t characters = 0;
    for (; size < text.size(); ++size) {
        if (!starts_character(text[size])) continue;
        // Stops only where a character begins, so none is split: "Año" at width 2 keeps three
        // bytes, "Añ". As characters never exceeds width, the padding below cannot wrap around.
        if (characters == width) break;
        ++characters;
    }
    return std::string{text.substr(0, size)}.append(width - characters, ' ');
}

}  // namespace kavro::console
