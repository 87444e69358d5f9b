// Reading ahead for the employee cycle: what is read once for each employee is read for a block of the queue's
// employees at once, and each is handed his own part when he asks for it, as if he had read it alone.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/context.hpp"

namespace kavro {

namespace cached {

// The employees that the cycle is liquidating, in the order of its queue, and how many to read for at once.
struct QueueInBlocks {
    int number = 0;                                      // tells one queue from the next
    std::vector<std::string> employees;                  // as the database gave them, and so bound
    std::unordered_map<std::string, std::size_t> place;  // by the code without blanks
    std::size_t block = 1;
    PeriodKey period;  // the one that they are liquidated in
};

// What one reader read for a block of the queue. Each employee's part is handed out once.
template <class Tag, class Part>
struct Block {
    int queue = -1;
    std::size_t from = 0;  // the block's places in the queue
    std::size_t to = 0;
    std::unordered_map<std::string, Part> by_employee;
};

}  // namespace cached

// The cycle is about to liquidate these employees in this order, reading ahead for `block` of them at a time.
template <class Codes>
void expect_queue(Context& ctx, const Codes& employees, std::size_t block) {
    auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    queue.number++;
    queue.employees.clear();
    queue.place.clear();
    queue.block = block;
    queue.period = ctx.glo;
    for (const auto& code : employees) {
        const std::string_view employee = code;
        if (queue.place.emplace(std::string{trimmed(employee)}, queue.employees.size()).second) {
            queue.employees.emplace_back(employee);
        }
    }
}

// The queue is done with: nothing read ahead for it is handed out any more.
inline void end_queue(Context& ctx) { expect_queue(ctx, std::vector<std::string>{}, 1); }

// Whether glo's period is the one that the queue is liquidated in: what is read by period is read ahead for it alone.
inline bool in_queue_period(Context& ctx) {
    const PeriodKey& queued = ctx.per_run.get<cached::QueueInBlocks>(ctx).period;
    const PeriodKey& now = ctx.glo;
    return now.prd == queued.prd && now.mes == queued.mes && now.ano == queued.ano && now.clase_nom == queued.clase_nom
        && now.tipo_nom == queued.tipo_nom;
}

// "(?, ?, ...)" with a value for each code.
inline std::string list_of(std::span<const std::string> codes, SqlValues& values) {
    std::string list = "(";
    for (const std::string& code : codes) {
        list += values.empty() ? "?" : ", ?";
        values.emplace_back(code);
    }
    return list + ")";
}

// The employee's part of what `read` reads for the block of the queue that holds him, reading that block first if
// need be. `read(codes, parts)` fills the part of each code (by the code without blanks), in the order that the
// employee alone would read it, and is false when some row belonged to none of them: then each reads his own.
// None when he is not in the queue, or his part was taken already: he reads it alone, as he would without blocks.
// After a write to what `read` reads, forget_block<Tag, Part>.
template <class Tag, class Part, class Read>
std::optional<Part> from_block(Context& ctx, std::string_view employee, Read read) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    if (queue.block <= 1) return std::nullopt;
    const std::string code{trimmed(employee)};
    const auto place = queue.place.find(code);
    if (place == queue.place.end()) return std::nullopt;

    auto& block = ctx.per_run.get<cached::Block<Tag, Part>>(ctx);
    if (block.queue != queue.number || place->second < block.from || place->second >= block.to) {
        const std::size_t count = std::min(queue.block, queue.employees.size() - place->second);
        const auto codes = std::span{queue.employees}.subspan(place->second, count);
        block = {queue.number, place->second, place->second + count, {}};
        for (const std::string& each : codes) block.by_employee[std::string{trimmed(each)}];
        if (!read(codes, block.by_employee)) block.by_employee.clear();
    }
    const auto found = block.by_employee.find(code);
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
