// What keeps a change to the shared state from lasting longer than it should. Each guard puts back what it saved when
// its scope ends, whether by the last line, an early return or an exception.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shared/variables.hpp"

namespace kavro {

struct Context;

// Puts a variable, a row or a whole group of variables back.
//
//     Restore keep{glo.f_final};
//     Restore moved{glo.f_final, emp.f_retiro};
//     Restore<VacationVariables> vacation{glo};
template <class T>
class Restore {
public:
    [[nodiscard]] explicit Restore(T& variable) : variable_{variable}, saved_(variable) {}

    template <class Value>
    requires std::is_assignable_v<T&, Value>
    [[nodiscard]] Restore(T& variable, Value&& value) : Restore{variable} { variable = std::forward<Value>(value); }

    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
    ~Restore() { variable_ = std::move(saved_); }

    // The value that will be put back.
    const T& saved() const { return saved_; }

private:
    T& variable_;
    T saved_;
};

// Posts under another concept. Per-concept keys are read under that code too while the guard lasts; the rest of the
// concept row, its rounding code included, stays the first concept's.
class OtherConcept {
public:
    [[nodiscard]] OtherConcept(Context& ctx, std::string_view code);
    [[nodiscard]] OtherConcept(Context& ctx, std::string_view code, std::string_view type);

private:
    Restore<Text<4>> code_;
    Restore<Text<1>> type_;
};

// Keeps the concept's value and hours while the registers carry another movement.
class SavedResult {
public:
    // Puts that other movement's value and hours in the registers.
    [[nodiscard]] SavedResult(Context& ctx, double value, double hours);

    double value() const { return value_.saved(); }
    double hours() const { return hours_.saved(); }

private:
    Restore<double> value_;
    Restore<double> hours_;
};

// Works in another period. All the period variables come back, those that vosk::o_prdact sets included.
class MovedPeriod {
public:
    // Moves nothing: the caller does.
    [[nodiscard]] explicit MovedPeriod(Context& ctx);

    // Moves the key alone, which is all that the totals of a period's movements look at.
    [[nodiscard]] MovedPeriod(Context& ctx, const PeriodKey& key);

    // Moves the key, f_inicial and f_final. The month's variables and the current CPR row stay.
    [[nodiscard]] MovedPeriod(Context& ctx, const CprRow& period);

private:
    Restore<PeriodVariables> period_;
};

// Makes each of the employee's vacation segments the current vacation in turn:
//
//     for (const VacationSegment& segment : SegmentWalk{ctx}) { ... }
//
// The body finds the segment in glo.w_vac, f_sal_r and f_reg_r. Afterwards the state is the employee's again, but the
// dates stay those of the last segment visited: the rest of the policy and its restriction read them.
// A body that reloads the segment queue must not use `segment` after that.
class SegmentWalk {
public:
    class Iterator {
    public:
        explicit Iterator(Context& ctx);

        const VacationSegment& operator*() const;
        Iterator& operator++();
        bool operator==(std::default_sentinel_t /*end*/) const;

    private:
        void enter_segment() const;

        Context* ctx_;
        std::size_t position_ = 0;
    };

    [[nodiscard]] explicit SegmentWalk(Context& ctx);

    Iterator begin() const { return Iterator{ctx_}; }
    static std::default_sentinel_t end() { return {}; }

private:
    Context& ctx_;
    Restore<VacationState> state_;
};

// Forgets the last employee, before each employee, segment, agreement row and alias period. It needs the payroll class
// current, and leaves what the cycle has prepared: the EMP row, the period, the assignment and the alias periods.
void reset_for_employee(Context& ctx);

}  // namespace kavro
