// A salary change inside the period: the hours before it are paid at the old salary, and the others at the new one.
// glo.w_f_cambio is the first day at the new salary. The result arrives valued at the new salary, and stays so wherever
// no rule here splits it.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

// Hours on each side of the change.
struct Sides {
    double before = 0;
    double after = 0;
};

class SalaryChange : Step {
public:
    explicit SalaryChange(const Step& caller) : Step{caller} {}

    // Of several vacation segments, the last that splits the pay has the last word.
    void split() {
        if (sheet.w_hrs_bas > 0 || glo.w_vac != VacationState::none) split_hours_not_worked();
        for_each_segment([&] { vercambiosvacaciones(); });
    }

private:
    // Sets glo.w_hrs_basa and w_hrs_basd. Hours that were found by date keep their side; others are shared by days.
    void split_hours_not_worked() {
        const Day start = std::max(glo.f_inicial, emp.f_antiguedad);
        const bool away_at_the_end =
            glo.w_vac == VacationState::leaves && period().holds(glo.f_sal_r) && glo.f_reg_r > glo.f_final;
        const Sides rest{restarotrord(*this, {start, change - 1}),
                         restarotrord(*this, {change, away_at_the_end ? glo.f_sal_r - 1 : sheet.period.to})};

        if (found_by_date()) {
            glo.w_hrs_basa = rest.before + sheet.hrsbasant;
            glo.w_hrs_basd = rest.after + sheet.hrsbasact;
        } else {
            const int all_days = glo.f_final - start + 1;
            glo.w_hrs_basa = rest.before + divide((sheet.w_hrs_bas - rest.before) * (change - start), all_days);
            glo.w_hrs_basd = rest.after + divide((sheet.w_hrs_bas - rest.after) * days_from_change(), all_days);
        }
    }

    // The split for the current vacation state.
    void vercambiosvacaciones() {
        switch (glo.w_vac) {
            case VacationState::none: return camb_norm();
            case VacationState::returns:
            case VacationState::returns_paid_ahead: return split_tail();
            case VacationState::leaves_paid: return camb_ant();
            case VacationState::leaves:
                return glo.f_sal_r > glo.f_final && basic_stays_pending() ? camb_norm() : camb_ant();
            default: return;
        }
    }

    // The split of a period that no vacation interrupts. It counts the hours afresh.
    void camb_norm() {
        const Day start = is_first_liquidation() ? hire_date() : std::max(glo.f_inicial, emp.f_antiguedad);
        const Sides hours = found_by_date() || sheet.w_hrs_bas <= 0 ? cambio_(start) : subtract_from_one_side(start);
        value(hours);
        glo.w_hrs_liq = hours.before + hours.after;
    }

    // Each side less its own hours not worked. On the 30-day calendar one of them gives up a day for the 31st.
    Sides cambio_(Day start) const {
        int days_before = change - start;
        int days_after = days_from_change();
        const Day month_end = start.last_of_month();
        if (corrects_month_end() && month_end.day() == 31) {
            if (change >= month_end) {
                --days_before;
                // That day goes to a change on the 31st, even though the period has been ended on the 30th.
                if (change == month_end && days_after == 0) days_after = 1;
            } else if (glo.f_final >= month_end) {
                --days_after;
            }
        }
        return {std::max(hours_before(days_before) - glo.w_hrs_basa, 0.0),
                std::max(days_after * sheet.hrsdia - glo.w_hrs_basd, 0.0)};
    }

    // Hours without a date come off the old salary if they fit there, else off the new one, else off both.
    Sides subtract_from_one_side(Day start) const {
        const double not_worked = sheet.w_hrs_bas;
        const double before = hours_before(change - start);
        const double after = days_from_change() * sheet.hrsdia;
        if (not_worked >= before + after) return {};
        if (not_worked <= before) return {before - not_worked, std::max(after, 0.0)};
        if (not_worked <= after) return {before, after - not_worked};
        return {0, before + after - not_worked};
    }

    // The split of the days from a return on.
    void split_tail() {
        if (change <= glo.f_reg_r) return value({0, glo.w_hrs_liq});
        value({(change - glo.f_reg_r) * sheet.hrsdia - glo.w_hrs_basa,
               days_from_change() * sheet.hrsdia - glo.w_hrs_basd});
    }

    // The split of a period in which the employee leaves.
    void camb_ant() {
        if (change <= glo.f_sal_r) {
            const double paid = std::min(glo.w_hrs, glo.w_hrs_liq);
            const double before = std::max((change - glo.f_inicial) * sheet.hrsdia - glo.w_hrs_basa, 0.0);
            value(before <= glo.w_hrs ? Sides{before, paid - before} : Sides{paid, 0});
        } else if (change >= glo.f_reg_r) {
            // Here the hours are valued gross: those not worked do not lower the pay.
            const double after = std::min(days_from_change() * sheet.hrsdia, glo.w_hrs);
            value({glo.w_hrs - after, after});
        } else {
            glo.w_hrs_liq = glo.w_hrs - sheet.w_hrs_bas;
            value({0, glo.w_hrs_liq});
        }
    }

    void value(Sides hours) { glo.w_vlr_liq = hours.before * glo.w_salh_ant + hours.after * glo.w_salh_act; }

    // The working day may have changed with the salary.
    double hours_before(int days) const { return days * tnm.hrs_dia * glo.factor_ant; }

    int days_from_change() const { return glo.f_final - change + 1; }
    bool found_by_date() const { return sheet.pm1ps2 == "I"; }

    const Day change = glo.w_f_cambio;
};

}  // namespace

void verifica_cambi_sal(const Step& step) { SalaryChange{step}.split(); }

}  // namespace kavro::ordinary::basic_pay
