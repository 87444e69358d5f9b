// SYF:QEMP, the employees that a pass of the cycle liquidates, in their order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// The codes of the employees to liquidate, as they are stored, in the order of liquidation. They are held end to end,
// so that each costs its own bytes and four more: a million codes of seven characters take some eleven megabytes,
// where a string for each would take thirty-two. The text is held in pieces of a few thousand codes, each full one
// sized for what it holds, so that a queue that grows never holds a copy of itself, nor room for twice what it holds.
class EmployeeQueue {
public:
    EmployeeQueue() = default;
    EmployeeQueue(std::initializer_list<std::string_view> codes) {
        for (const std::string_view code : codes) push_back(code);
    }

    void push_back(std::string_view code);

    // Every piece but the last is full, so the count follows from the pieces alone, and a queue moved from is empty.
    std::size_t size() const {
        return pieces_.empty() ? 0 : (pieces_.size() - 1) * piece_codes + pieces_.back().ends.size();
    }
    bool empty() const { return pieces_.empty() || pieces_.front().ends.empty(); }
    std::string_view operator[](std::size_t place) const {
        const Piece& piece = pieces_[place / piece_codes];
        const std::size_t at = place % piece_codes;
        const std::size_t from = at == 0 ? 0 : piece.ends[at - 1];
        return std::string_view{piece.text}.substr(from, piece.ends[at] - from);
    }

    // Those of `count` places from one on, each a string of its own, as a statement binds them.
    std::vector<std::string> codes(std::size_t from, std::size_t count) const;

    // Its places, in the order of what `key` makes of their codes: a queue is sorted by them, not by copies.
    template <class Key, class Order = std::ranges::less>
    std::vector<std::uint32_t> places_sorted_by(Key key, Order order = {}) const {
        std::vector<std::uint32_t> places(size());
        std::iota(places.begin(), places.end(), std::uint32_t{0});
        std::ranges::sort(places, order, [&](std::uint32_t place) { return key((*this)[place]); });
        return places;
    }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const EmployeeQueue& queue, std::size_t place) : queue_{&queue}, place_{place} {}
        std::string_view operator*() const { return (*queue_)[place_]; }
        const_iterator& operator++() {
            ++place_;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++place_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return place_ == other.place_; }

    private:
        const EmployeeQueue* queue_ = nullptr;
        std::size_t place_ = 0;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    static constexpr std::size_t piece_codes = 4096;

    struct Piece {
        std::string text;                 // its codes, one after another
        std::vector<std::uint32_t> ends;  // where each ends in it
    };

    void start_piece(std::size_t first_code_size);

    std::vector<Piece> pieces_;
};

}  // namespace kavro
