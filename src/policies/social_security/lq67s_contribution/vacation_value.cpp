// The month's vacation days as the VAC rows or the vacation hours give them, and their value.

#include "policies/common/month_vacation.hpp"
#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "policies/social_security/vacation_rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/calendar.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {
namespace {

using enum VacationMethod;

// Values the month's vacation from its VAC rows, while FromHours below works from the vacation
// hours; both write w_dias and vvac, which the calling step reads afterwards. value_month finds
// the rows, files them in locqvac, counts the days and then values them by the method in indvac.
// value_at_pay_period skips the filing and goes straight to the average of the paying period.
// Where no usable total is found, vvac keeps what it held before, so the order of the assignments
// matters.
struct FromRows : Step {
    Span value_month() const {
        MonthLeave found = tomarvacmes(*this, completes_month() ? VacationRows::not_closed : VacationRows::approved);
        if (found.rows.empty() && completes_month()) found.leaves = found.back = Day{};
        // The rows are filed even when the leave does not touch the month; in that case w_dias and
        // vvac stay unchanged.
        record(found);
        if (found.touches_month(glo)) {
            w_dias = found.days_in_month(ctx);
            if (w_dias > 0) valoricediasvac(found);
        }
        return {found.leaves, found.back};
    }

    void value_at_pay_period() const {
        if (glo.w_vac == VacationState::several) return;
        const MonthVacation found = tomarvacmesa(ctx, glo.f_i + 1);
        if (!found.has_pay_period()) return;

        Span days = found.days_in(month());
        // The span is lengthened before it is counted, so pay_period_counted includes the extra
        // day. pay_period_uncounted keeps the w_dias it came with, and base_vac multiplies by
        // that.
        if (days.to.day() == 30 && keys.text<4>("PagaVacDia31").is("S")) {
            ++days.to;
            vacation.dia31 = true;
        }
        if (sheet.indvac == pay_period_counted) w_dias = days.days();
        base_vac({found.anop, found.mesp, found.prdp}, days.to);
    }

    // The salary has been made up to a month's hours.
    bool completes_month() const { return keys.text<4>("Salfijo").is("RSV"); }

    // A vacation paid in money is recorded as two, one for the month of each of its ends.
    void record(const MonthLeave& found) const {
        for (const VacRow* row : found.rows) {
            Leave leave{*row};
            vacation.f_sal_r = found.leaves;
            // A leave from 20 January to 10 February becomes 20 to 31 January and 1 to 10
            // February, and vacation.f_sal_r moves to 1 February. The first part is copied into
            // the list before the leave's own dates change. Each row sets vacation.f_sal_r anew,
            // so the last one decides it.
            if (leave.in_money && leave.f_reg_r > glo.f_i) {
                vacation.locqvac.emplace_back(leave).f_reg_r = leave.f_sal_r.last_of_month();
                vacation.f_sal_r = leave.f_sal_r = leave.f_reg_r.first_of_month();
            }
            vacation.locqvac.push_back(leave);
        }
    }

    // Values the days. RstDiasVac then drops those inside the period from the count, though not from the value.
    void valoricediasvac(const MonthLeave& found) const {
        // For these two methods the caller needs only the dates and the days; calculaibc finds the
        // value later.
        if (is_any_of(sheet.indvac, reported_base, reported_or_basic)) return;
        // For pay_period_average this is the fallback: base_vac overwrites it only when the paying
        // period has both pay and hours.
        if (is_any_of(sheet.indvac, salary, pay_period_average)) vvac = basic_pay(w_dias);
        if (sheet.indvac == salary) return;

        if (sheet.indvac == pay_period_average) {
            if (!found.rows.empty()) base_vac(PayPeriod::of(*found.rows.back()), found.back);
        } else {
            vacacionalprom(payment_window(found));
        }
        if (keys.text<1>("RstDiasVac").is("S")) w_dias = std::max(w_dias - found.days_in_period(glo), 0.0);
    }

    // Where the history has the vacation's pay: in the month of the departure or the one before.
    Span payment_window(const MonthLeave& found) const {
        const bool names_its_period = std::ranges::any_of(
            found.rows, [](const VacRow* row) { return !row->indper.blank() || !PayPeriod::of(*row).blank(); });
        // A row that names its pay period is looked up in the current period, unless the state is
        // returns. Otherwise a departure on 10 March gives a window from 1 February to 31 March.
        if (names_its_period && glo.w_vac != VacationState::returns) return period();
        return {(found.leaves.first_of_month() - 1).first_of_month(), found.leaves.last_of_month()};
    }

    // At the hourly average of the vacation pay: this period's, else that of the history.
    void vacacionalprom(Span window) const {
        const Text<4> grouping = keys.grouping("Agrup_Cpt_VC");
        double wvlrvac = current_part(grouping);
        double whrsvac = current_part(grouping, Total::hours);
        // Pay and hours are replaced together even if only one is missing, so that the average
        // never mixes two sources.
        if (wvlrvac <= 0 || whrsvac <= 0) {
            wvlrvac = paid_between(grouping, window, Total::values);
            whrsvac = paid_between(grouping, window, Total::hours);
        }
        // If 80 hours were paid 800,000 and the vacation days come to 40 hours, vvac is 400,000.
        // Without hours it is left alone, which also avoids a division by zero.
        if (whrsvac > 0) vvac = wvlrvac * to_hours(w_dias) / whrsvac;
        trace(" wVLRVac$ ", wvlrvac, " wHrsVac$ ", whrsvac, " w_Dias$ ", w_dias, " VVac$ ", vvac);

        // The base already has these days at the salary.
        if (completes_month()) {
            // Only the excess over vlrcmpltovac is added, and the days go to zero so that they are
            // not counted twice.
            vvac = vvac > 0 ? std::max(vvac - sheet.vlrcmpltovac, 0.0) : 0;
            w_dias = 0;
        }
    }

    // At the daily average of Agrup_Cpt_BH in the period that pays the vacation, if that has one.
    void base_vac(const PayPeriod& paid_in, Day last) const {
        const CprRow* paying = vosk::find_period(ctx, paid_in.ano, paid_in.mes, paid_in.prd);
        if (paying == nullptr) return;
        const Text<4> grouping = keys.grouping("Agrup_Cpt_BH");
        const auto total = [&](Total mode) {
            // The current period is totalled through o_baselq, and any other through o_salprolq
            // between the dates of its calendar row.
            return paid_in == PayPeriod::of(glo) ? vosk::o_baselq(ctx, grouping, mode)
                                                 : vosk::o_salprolq(ctx, grouping, paying->f_ini, paying->f_fin, mode);
        };
        const double salvariable = total(Total::values);
        const double diastotales = to_days(total(Total::hours));
        if (salvariable <= 0 || diastotales <= 0) return;

        // Pay of 900,000 over 30 days gives 300,000 for 10 vacation days.
        vvac = std::max(salvariable * w_dias / diastotales, 0.0);
        // febrerovac is worked out for the trace alone; neither it nor the parameter last affects
        // the value.
        if (tracing()) {
            trace(" LOC:SALVARIABLE ", salvariable, " diastotales$ ", diastotales, " sumdia# ", febrerovac(*this, last),
                  " VVac$ ", vvac);
        }
    }
};

struct FromHours : Step {
    void take() const {
        if (agrup_cpt_vc.blank()) return;
        const bool later_period = has_earlier_periods(glo);
        // This branch sets the value and leaves w_dias alone, whatever the method.
        if (keys.text<4>("FactPresD25M").is("A")) {
            const bool still_away = sheet.indvac == hours && glo.w_vac == VacationState::away;
            vvac = own_total(agrup_cpt_vc, Total::values, later_period || still_away);
            return;
        }
        if (sheet.indvac == reported_or_basic) {
            w_dias = days_of(own_total(agrup_cpt_vc, Total::hours, later_period));
            return;
        }

        w_dias = days_of(current_part(agrup_cpt_vc, Total::hours));
        // Evaluated only by the methods that ask for it, and zero when the month has no earlier
        // periods.
        const auto earlier_days = [&] { return later_period ? days_of(earlier_part(agrup_cpt_vc, Total::hours)) : 0; };
        if (is_any_of(sheet.indvac, hours_added, hours_of_month)) w_dias += earlier_days();
        // With 6 days now and 4 earlier, hours_added gives 10, while hours_added_once gives 0
        // because earlier days exist. A leave wholly inside the period also gives 0.
        if (sheet.indvac == hours_added_once && (earlier_days() > 0 || lies_inside_period())) w_dias = 0;
        // The test for positive days protects the division in value_as_paid.
        if (sheet.indvac == hours_valued && w_dias > 0) value_as_paid();
    }

    double days_of(double vacation_hours) const { return to_days(std::max(vacation_hours, 0.0)); }

    bool lies_inside_period() const { return glo.f_sal_r >= glo.f_inicial && glo.f_reg_r <= glo.f_final; }

    void value_as_paid() const {
        const EseRow* record = affiliation_record(*this);
        if (record == nullptr) return;
        // One day's pay, because recomponerdias multiplies by w_diasvac. That count may run to the
        // end of the month and so differ from the w_dias divided by here.
        vvac = vosk::o_baselq(ctx, agrup_cpt_vc) / w_dias;
        recomponerdias(*this, *record);
    }

    const Text<4> agrup_cpt_vc = keys.grouping("Agrup_Cpt_VC");  // the vacation concepts
};

}  // namespace

Span value_vacation_rows(const Step& step) { return FromRows{step}.value_month(); }

void value_at_pay_period(const Step& step) { FromRows{step}.value_at_pay_period(); }

void tomahrsmlq(const Step& step) { FromHours{step}.take(); }

}  // namespace kavro::social_security
