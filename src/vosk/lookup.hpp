// Private to VOSK: indexes over the configuration tables, built once a run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/context.hpp"
#include "shared/rows.hpp"

namespace kavro::vosk {

// A map from a code of N characters. The code is cut to that width and its case is ignored; finding allocates nothing.
template <std::size_t N, class Value>
class CodeMap {
public:
    Value& operator[](std::string_view code) { return values_[std::string{cut(code)}]; }

    const Value* find(std::string_view code) const {
        const auto found = values_.find(cut(code));
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    static std::string_view cut(std::string_view code) { return trimmed(code.size() > N ? left(code, N) : code); }

    struct Hash {
        using is_transparent = void;

        std::size_t operator()(std::string_view code) const {
            constexpr unsigned char case_bit = 0x20;
            std::size_t hash = 0;
            for (const unsigned char byte : code) hash = 131 * hash + (byte | case_bit);
            return hash;
        }
    };

    struct Equal {
        using is_transparent = void;

        bool operator()(std::string_view a, std::string_view b) const { return a == b || equal_ignoring_case(a, b); }
    };

    std::unordered_map<std::string, Value, Hash, Equal> values_;
};

template <auto Column>
struct RowIndex;

// A table's rows by one of its text columns.
template <class Row, std::size_t N, Text<N> Row::*Column>
struct RowIndex<Column> {
    using Rows = std::span<const Row* const>;

    explicit RowIndex(Context& ctx) {
        for (const Row& row : all_rows<Row>(ctx)) by_code[row.*Column].push_back(&row);
    }

    CodeMap<N, std::vector<const Row*>> by_code;
};

// The rows of a configuration table that hold a code in a column, in the table's order.
template <auto Column>
typename RowIndex<Column>::Rows rows_with(Context& ctx, std::string_view code) {
    const auto* rows = ctx.per_run.get<RowIndex<Column>>(ctx).by_code.find(code);
    if (rows == nullptr) return {};
    return *rows;
}

// The first of those rows; null when there is none.
template <auto Column>
auto row_with(Context& ctx, std::string_view code) {
    const auto rows = rows_with<Column>(ctx, code);
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace kavro::vosk
