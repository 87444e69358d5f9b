// Reading ahead for the employee cycle: what is read once for each employee is read for a block of the queue's
// employees at once, and each is handed his own part when his turn asks for it, as if he had read it alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/sql/database.hpp"
#include "shared/context.hpp"
#include "shared/employee_queue.hpp"

namespace kavro {

namespace cached {

// The queue that the cycle is going through, and whose turn it is.
struct QueueInBlocks {
    int number = 0;                            // tells one queue from the next
    const EmployeeQueue* employees = nullptr;  // as the database gave them, and so bound
    std::size_t turn = 0;                      // the place of the employee whose turn it is
    std::size_t block = 1;                     // how many to read for at once
    std::size_t rows = 0;                      // how many rows of one table a block may hold
    PeriodKey period;                          // the one that they are liquidated in
    bool repeats = false;                      // whether some employee comes up in it more than once
    bool look_alikes = false;                  // whether two of its employees differ only in case or blanks
};

// Whether some code comes up more than once, blanks aside.
inline bool has_repeats(const EmployeeQueue& codes) {
    const auto code_at = [&](std::uint32_t place) { return trimmed(codes[place]); };
    const std::vector<std::uint32_t> places =
        codes.places_sorted_by([](std::string_view code) { return trimmed(code); });
    return std::ranges::adjacent_find(places, {}, code_at) != places.end();
}

// Whether two of the codes are different employees that differ only in case or trailing blanks. A database may take
// them as one, and a part is found by the code without blanks, so a block that holds both is not read: each reads his
// own. A queue is asked once, and its blocks only when it has such codes.
inline bool look_alike(std::span<const std::string> codes) {
    std::unordered_map<std::string, std::string_view> seen;
    for (const std::string& code : codes) {
        const auto [found, added] = seen.try_emplace(upper(trimmed(code)), code);
        if (!added && found->second != code) return true;
    }
    return false;
}

// Whether a comes before b when case does not count, in the order in which equal_ignoring_case finds them equal.
inline bool before_ignoring_case(std::string_view a, std::string_view b) {
    for (std::size_t at = 0; at < a.size() && at < b.size(); ++at) {
        const auto in_a = static_cast<unsigned char>(upper_byte(at == 0 ? '\0' : a[at - 1], a[at]));
        const auto in_b = static_cast<unsigned char>(upper_byte(at == 0 ? '\0' : b[at - 1], b[at]));
        if (in_a != in_b) return in_a < in_b;
    }
    return a.size() < b.size();
}

// The same question of a whole queue, which may hold a million codes: its places are sorted, not copies of its codes.
inline bool has_look_alikes(const EmployeeQueue& codes) {
    const auto code_at = [&](std::uint32_t place) { return trimmed(codes[place]); };
    const std::vector<std::uint32_t> places =
        codes.places_sorted_by([](std::string_view code) { return trimmed(code); }, before_ignoring_case);
    const auto look_alikes = [&](std::uint32_t one, std::uint32_t next) {
        return codes[one] != codes[next] && equal_ignoring_case(code_at(one), code_at(next));
    };
    return std::ranges::adjacent_find(places, look_alikes) != places.end();
}

// Finds an employee's part by a code that is not a `std::string`, without making one.
struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
};

}  // namespace cached

// The parts of a block's employees, by the code without blanks.
template <class Part>
using PartsByEmployee = std::unordered_map<std::string, Part, cached::CodeHash, std::equal_to<>>;

namespace cached {

// What one reader read for a block of the queue. Each employee's part is handed out once.
template <class Tag, class Part>
struct Block {
    int queue = -1;
    std::size_t from = 0;  // the block's places in the queue
    std::size_t to = 0;
    std::size_t employees = 0;  // how many it reads for at once: fewer than the queue's once a block had too many rows
    PartsByEmployee<Part> by_employee;
};

}  // namespace cached

// How many rows a block may hold. Past that its rows are let go as they come and each of its employees reads his own,
// so that a few employees with very many rows are never all held at once.
class RowBudget {
public:
    explicit RowBudget(std::size_t limit) : limit_{limit} {}

    // Whether to keep one more row.
    bool keeps() { return ++rows_ <= limit_; }
    bool overdrawn() const { return rows_ > limit_; }

    // How many employees a block should hold, from the rows that these had.
    std::size_t employees_within(std::size_t employees) const {
        return std::max<std::size_t>(1, limit_ * employees / std::max<std::size_t>(rows_, 1));
    }

private:
    std::size_t limit_;
    std::size_t rows_ = 0;
};

// Hands the rows of a block's read to the parts of the employees that they name. The rows come by employee, so a
// part is looked up only when the employee changes, and the next one's part is made ready for as many rows as the
// last one had. Once a row names none of the block's employees, or the budget is spent, the rows that follow are let
// go.
template <class Part>
class BlockRows {
public:
    BlockRows(PartsByEmployee<Part>& parts, RowBudget& budget) : parts_{parts}, budget_{budget} {}
    BlockRows(const BlockRows&) = delete;
    BlockRows& operator=(const BlockRows&) = delete;

    // The part that takes a row of this employee, his code as the row holds it; none when the row is let go.
    Part* part_of(std::string_view employee) {
        if (!all_owned_ || !budget_.keeps()) return nullptr;
        if (part_ != nullptr && employee == employee_) return part_;
        const auto found = parts_.find(trimmed(employee));
        if (found == parts_.end()) {
            all_owned_ = false;
            return nullptr;
        }
        if constexpr (requires(Part part) { part.reserve(part.size()); }) {
            if (part_ != nullptr) found->second.reserve(part_->size());
        }
        employee_.assign(employee);
        return part_ = &found->second;
    }

    // Whether every row belonged to one of the block's employees.
    bool all_owned() const { return all_owned_; }

private:
    PartsByEmployee<Part>& parts_;
    RowBudget& budget_;
    bool all_owned_ = true;
    std::string employee_;  // of the rows that go to `part_`
    Part* part_ = nullptr;
};

// While it lives, the cycle goes through these employees in this order, reading ahead for `block` of them at a time.
class QueueTurns {
public:
    QueueTurns(Context& ctx, const EmployeeQueue& employees, std::size_t block, std::size_t rows) : ctx_{ctx} {
        auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
        queue = {queue.number + 1,
                 &employees,
                 0,
                 block,
                 rows,
                 ctx.glo,
                 cached::has_repeats(employees),
                 cached::has_look_alikes(employees)};
    }
    ~QueueTurns() { ctx_.per_run.get<cached::QueueInBlocks>(ctx_).employees = nullptr; }
    QueueTurns(const QueueTurns&) = delete;
    QueueTurns& operator=(const QueueTurns&) = delete;

    // The turn of the employee at that place of the queue begins. What the database has answered of the blocks read
    // ahead so far is read off, so that it goes on with the rest while the run pays this employee.
    void begin(std::size_t place) {
        ctx_.per_run.get<cached::QueueInBlocks>(ctx_).turn = place;
        ctx_.db.take_in_answers();
    }

private:
    Context& ctx_;
};

// Whether it is the employee's own turn in the queue: only then is what was read ahead handed to him.
inline bool is_turn_of(Context& ctx, std::string_view employee) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    return queue.employees != nullptr && queue.turn < queue.employees->size()
        && trimmed((*queue.employees)[queue.turn]) == trimmed(employee);
}

// The queue's number and the place of the employee whose turn it is, which tell this turn from any other; none
// outside a queue.
inline std::optional<std::pair<int, std::size_t>> current_turn(Context& ctx) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    if (queue.employees == nullptr) return std::nullopt;
    return std::pair{queue.number, queue.turn};
}

inline bool same_period(const PeriodKey& one, const PeriodKey& other) {
    return one.prd == other.prd && one.mes == other.mes && one.ano == other.ano && one.clase_nom == other.clase_nom
        && one.tipo_nom == other.tipo_nom;
}

// Whether glo's period is the one that the queue is liquidated in: what is read by period is read ahead for it alone.
inline bool in_queue_period(Context& ctx) {
    return same_period(ctx.glo, ctx.per_run.get<cached::QueueInBlocks>(ctx).period);
}

// "(?, ?, ...)" with a value for each code, which must outlive the statement.
template <class Code>
std::string list_of(std::span<const Code> codes, SqlValues& values) {
    std::string list = "(";
    for (const Code& code : codes) {
        list += list.size() > 1 ? ", ?" : "?";
        values.emplace_back(code);
    }
    return list + ")";
}

// The block that follows this one in the queue is asked for as soon as this one is read, where the database answers
// while the run goes on; the first turn of that block takes the answer as its own read.
template <class Tag, class Part, class Read>
void read_next_block_ahead(Context& ctx, const cached::QueueInBlocks& queue, const cached::Block<Tag, Part>& block,
                           Read& read) {
    if (!ctx.db.reads_ahead() || block.to >= queue.employees->size()) return;
    const std::size_t count = std::min(block.employees, queue.employees->size() - block.to);
    const std::vector<std::string> codes = queue.employees->codes(block.to, count);
    if (queue.look_alikes && cached::look_alike(codes)) return;
    PartsByEmployee<Part> unused;
    RowBudget budget{std::numeric_limits<std::size_t>::max()};
    const ReadingAhead ahead{ctx.db};
    read(codes, unused, budget);
}

// Whether `from_block` asks for the next block of the queue as soon as it reads one.
enum class Ahead { next_block, none };

// The employee's part of what `read` reads for the block of the queue that holds him, reading that block first if
// need be. `read(codes, parts, budget)` fills the part of each code (by the code without blanks), in the order that
// the employee alone would read it, with the rows that the budget keeps, and is false when some row belonged to none of
// them: then each reads his own, as he does when the block had too many rows.
// None outside his turn, or when his part was taken already: then he reads it alone, as he would without blocks.
// After a write to what `read` reads, forget_block<Tag, Part>. With `Ahead::none`, for a part that only some turns
// ask for, each block starts at the turn that asks.
template <class Tag, class Part, class Read>
std::optional<Part> from_block(Context& ctx, std::string_view employee, Read read, Ahead ahead = Ahead::next_block) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    if (queue.block <= 1 || !is_turn_of(ctx, employee)) return std::nullopt;

    auto& block = ctx.per_run.get<cached::Block<Tag, Part>>(ctx);
    if (block.queue != queue.number || queue.turn < block.from || queue.turn >= block.to) {
        if (block.queue != queue.number) block.employees = queue.block;
        const std::size_t count = std::min(block.employees, queue.employees->size() - queue.turn);
        const std::vector<std::string> codes = queue.employees->codes(queue.turn, count);
        block.queue = queue.number;
        block.from = queue.turn;
        block.to = queue.turn + count;
        block.by_employee.clear();
        for (const std::string& each : codes) block.by_employee[std::string{trimmed(each)}];
        // One employee's rows are his own read, however many they are: letting them go would only read them twice.
        RowBudget budget{count > 1 ? queue.rows : std::numeric_limits<std::size_t>::max()};
        if ((queue.look_alikes && cached::look_alike(codes)) || !read(codes, block.by_employee, budget)
            || budget.overdrawn()) {
            block.by_employee.clear();
        }
        if (budget.overdrawn()) block.employees = budget.employees_within(count);
        if (ahead == Ahead::next_block) read_next_block_ahead(ctx, queue, block, read);
    }
    const auto found = block.by_employee.find(trimmed(employee));
    if (found == block.by_employee.end()) return std::nullopt;
    std::optional<Part> part{std::move(found->second)};
    block.by_employee.erase(found);
    return part;
}

template <class Tag, class Part>
void forget_block(Context& ctx) {
    ctx.per_run.forget<cached::Block<Tag, Part>>();
}

}  // namespace kavro
