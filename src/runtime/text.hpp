// Text of a fixed capacity, as payroll columns and keys have it.
//
// Widths are part of the rules: a value is cut to N characters (not bytes: text is UTF-8) when it is assigned, and
// trailing blanks never count in a comparison.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kavro {

constexpr std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

constexpr bool is_blank(std::string_view text) { return trimmed(text).empty(); }

// The first characters of a text, and what follows them.
std::string_view left(std::string_view text, std::size_t characters);
inline std::string_view after(std::string_view text, std::size_t characters) {
    return text.substr(left(text, characters).size());
}
std::size_t count_characters(std::string_view text);

// Upper-casing covers ASCII, ñ and the accented vowels; none of them changes its length in bytes.
constexpr char upper_byte(char previous, char byte) {
    const auto code = static_cast<unsigned char>(byte);
    const bool small_latin = previous == '\xC3' && code >= 0xA0 && code <= 0xBE && code != 0xB7;
    return (byte >= 'a' && byte <= 'z') || small_latin ? static_cast<char>(code - 0x20) : byte;
}
void make_upper(char* bytes, std::size_t size);

// A short code as one number, so that finding it compares numbers. Its length goes in with its bytes, so that no two
// codes share a number; a code of more than seven bytes has none. With `Letters::any_case` an ASCII letter counts as
// its capital, as policy codes are matched.
enum class Letters { as_written, any_case };
constexpr std::optional<std::uint64_t> packed_code(std::string_view code, Letters letters = Letters::as_written) {
    if (code.size() > 7) return std::nullopt;
    std::uint64_t packed = code.size();
    for (const char byte : code) {
        const char counted = letters == Letters::any_case ? upper_byte('\0', byte) : byte;
        packed = packed << 8U | static_cast<unsigned char>(counted);
    }
    return packed;
}
std::string upper(std::string_view text);
// Of two texts of the same length.
bool same_letters_ignoring_case(std::string_view a, std::string_view b);
// Most texts compared so are codes of another length, or the same bytes, which need no look at their letters.
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return a.size() == b.size() && (a == b || same_letters_ignoring_case(a, b));
}

// Whether `part` occurs inside `text`, case included. Nothing contains a blank part.
inline bool contains(std::string_view text, std::string_view part) {
    return !is_blank(part) && text.find(part) != std::string_view::npos;
}

// The number that a text spells, whatever the locale; 0 when it spells none.
double to_number(std::string_view text);
// The same, but none when it spells none; a blank text is 0.
std::optional<double> number_in(std::string_view text);

// A row holds many texts, most of them short or blank, so a text is held by what it contains: up to `Capacity` bytes
// in place, and a longer one, when it `Spills`, in a block of its own on the heap.
template <std::size_t Capacity, bool Spills>
class HeldText {
public:
    constexpr HeldText() = default;
    HeldText(const HeldText&) requires(!Spills) = default;
    HeldText(const HeldText& other) requires Spills { hold(other.bytes()); }
    HeldText(HeldText&&) requires(!Spills) = default;
    HeldText(HeldText&& other) noexcept requires Spills : size_{other.size_} {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.size_ = 0;
    }
    HeldText& operator=(const HeldText&) requires(!Spills) = default;
    HeldText& operator=(const HeldText& other) requires Spills {
        hold(other.bytes());
        return *this;
    }
    HeldText& operator=(HeldText&&) requires(!Spills) = default;
    HeldText& operator=(HeldText&& other) noexcept requires Spills {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~HeldText() requires(!Spills) = default;
    ~HeldText() requires Spills { release(); }

    std::string_view bytes() const {
        if (!on_heap()) return {bytes_, size_};
        const std::uint16_t* block = heap_block();
        return {reinterpret_cast<const char*>(block + 1), *block};
    }

    // Any of them may lie within this text's own.
    void hold(std::string_view text) {
        if (!Spills || text.size() <= Capacity) {
            if (on_heap()) {
                char kept[Capacity];
                std::memcpy(kept, text.data(), text.size());
                release();
                std::memcpy(bytes_, kept, text.size());
            } else if (!text.empty()) {
                std::memmove(bytes_, text.data(), text.size());
            }
            size_ = static_cast<std::uint8_t>(text.size());
            return;
        }
        auto* block = static_cast<std::uint16_t*>(::operator new(sizeof(std::uint16_t) + text.size()));
        *block = static_cast<std::uint16_t>(text.size());
        std::memcpy(block + 1, text.data(), text.size());
        release();
        std::memcpy(bytes_, &block, sizeof block);
        size_ = on_heap_mark;
    }

    // Its bytes, to change in place.
    char* data() { return on_heap() ? reinterpret_cast<char*>(heap_block() + 1) : bytes_; }

    // Whether both hold the same bytes in place, those past the text's end included: a quick test for a cache, which
    // a text that once held a longer one may fail while it reads the same, but which two different texts never pass.
    bool holds_same_bytes(const HeldText& other) const requires(!Spills) {
        static_assert(sizeof(HeldText) == Capacity + 1, "no padding, whose bytes would count");
        return std::memcmp(this, &other, sizeof *this) == 0;
    }

private:
    static_assert(Capacity < 0xFF && (!Spills || Capacity >= sizeof(void*)));
    static constexpr std::uint8_t on_heap_mark = 0xFF;  // and the first bytes hold the block's address

    bool on_heap() const { return Spills && size_ == on_heap_mark; }
    std::uint16_t* heap_block() const {
        std::uint16_t* block = nullptr;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    void release() noexcept {
        if (on_heap()) ::operator delete(heap_block());
    }

    char bytes_[Capacity] = {};
    std::uint8_t size_ = 0;
};

template <std::size_t N>
class Text {
public:
    static constexpr std::size_t width = N;

    constexpr Text() = default;
    Text(std::string_view text) { assign(text); }
    Text(const char* text) { assign(text); }
    Text(const std::string& text) { assign(text); }
    template <std::size_t M>
    Text(const Text<M>& other) {
        assign(other.stored());
    }

    void assign(std::string_view text) {
        if (text.size() > N) text = left(text, N);
        held_.hold(text.substr(0, 4 * N));  // bytes that are not UTF-8 may not start characters
    }

    std::string_view stored() const { return held_.bytes(); }  // with its trailing blanks
    std::string_view view() const { return trimmed(stored()); }
    operator std::string_view() const { return view(); }

    bool blank() const { return view().empty(); }
    double number() const { return to_number(view()); }

    Text upper() const {
        Text result = *this;
        make_upper(result.held_.data(), result.stored().size());
        return result;
    }

    // Whether this is one of the codes, in any case: `npag.is("S")`, `mode.is("A", "AI")`. `==` tells case apart.
    template <class... Codes>
    bool is(const Codes&... codes) const {
        return (equal_ignoring_case(view(), codes) || ...);
    }

    // The same test with case told apart.
    template <class... Codes>
    bool is_exactly(const Codes&... codes) const {
        return ((*this == codes) || ...);
    }

    // The same bytes in place, for a cache (see HeldText::holds_same_bytes).
    bool holds_same_bytes(const Text& other) const { return held_.holds_same_bytes(other.held_); }

    bool operator==(std::string_view other) const { return view() == trimmed(other); }
    std::strong_ordering operator<=>(std::string_view other) const { return view() <=> trimmed(other); }
    template <std::size_t M>
    bool operator==(const Text<M>& other) const {
        if constexpr (M == N && !spills) {
            if (holds_same_bytes(other)) return true;  // a copy, as most compared texts are
        }
        return view() == other.view();
    }
    template <std::size_t M>
    std::strong_ordering operator<=>(const Text<M>& other) const {
        return view() <=> other.view();
    }

private:
    static_assert(N > 0 && 4 * N <= UINT16_MAX);

    // A text of a few characters is always held in place; a wider one when it is short enough.
    static constexpr std::size_t most_in_place = 23;
    static constexpr bool spills = 4 * N > most_in_place;
    HeldText<spills ? most_in_place : 4 * N, spills> held_;
};

// Whether a setting is given and names this value: a blank setting matches nothing, not even a blank.
inline bool is_set_to(std::string_view setting, std::string_view value) {
    return !is_blank(setting) && trimmed(setting) == trimmed(value);
}

}  // namespace kavro
