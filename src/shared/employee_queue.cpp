#include "shared/employee_queue.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kavro {

void EmployeeQueue::push_back(std::string_view code) {
    // A place and an end each take four bytes: past them a code would be taken for another. A code refused leaves the
    // queue as it was.
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    const bool starts_piece = pieces_.empty() || pieces_.back().ends.size() == piece_codes;
    const std::size_t text_before = starts_piece ? 0 : pieces_.back().text.size();
    if (size() >= most || text_before + code.size() > most) {
        throw std::length_error{"the employee queue holds more codes than it can tell apart"};
    }
    if (starts_piece) start_piece(code.size());
    Piece& piece = pieces_.back();
    piece.text += code;
    piece.ends.push_back(static_cast<std::uint32_t>(piece.text.size()));
}

// The first piece grows as a small queue needs. A full one keeps no room to spare, and the next is sized for as many
// codes, of as many bytes as it held.
void EmployeeQueue::start_piece(std::size_t first_code_size) {
    Piece next;
    if (!pieces_.empty()) {
        Piece& full = pieces_.back();
        full.text.shrink_to_fit();
        next.text.reserve(std::max(full.text.size(), first_code_size));
        next.ends.reserve(piece_codes);
    }
    pieces_.push_back(std::move(next));
}

std::vector<std::string> EmployeeQueue::codes(std::size_t from, std::size_t count) const {
    std::vector<std::string> some;
    some.reserve(count);
    for (std::size_t place = from; place < from + count; ++place) some.emplace_back((*this)[place]);
    return some;
}

}  // namespace kavro
