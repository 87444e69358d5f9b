// The methods that the key Promedio chooses to find what an hour is worth. Each starts from the hourly salary, and
// leaves it alone when it lacks a key, finds nothing or would divide by zero.

#include <algorithm>
#include <cmath>

#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::hour_valuation {
namespace {

using vosk::Total;

class Averages : Routine {
public:
    Averages(const Routine& policy, HourlyBase salaries, double working_day_factor)
        : Routine{policy}, base_{salaries}, working_day_factor_{working_day_factor} {}

    HourlyBase apply(const Text<5>& code) {
        static constexpr std::pair<std::string_view, void (Averages::*)()> methods[] = {
            {"P", &Averages::variable_pay_alone},
            {"HP", &Averages::plus_variable_pay},
            {"BH", &Averages::grouping_hours},
            {"VF", &Averages::fixed_value},
            {"F", &Averages::times_factor},
            {"PR", &Averages::daily_average},
            {"BF", &Averages::plus_grouping_over_base_hours},
            {"PB", &Averages::plus_grouping_over_base_hours},
            {"SF", &Averages::fixed_salary},
            {"VT", &Averages::worker_variable},
            {"RP", &Averages::plus_window_and_period},
            {"SE", &Averages::other_monthly_hours},
            {"PS", &Averages::other_monthly_hours_with_variable_pay},
            {"EMPM", &Averages::salary_template},
            {"CF", &Averages::full_salary_if_flexible},
            {"MIN", &Averages::minimum_wage_floor},
            {"FLEX", &Averages::plus_benefit_plan},
            {"SA", &Averages::salary_before_raise},
            {"SAP", &Averages::salary_before_recent_raise},
            {"ASE", &Averages::plus_association},
            {"PP", &Averages::two_groupings},
            {"FS", &Averages::full_salary},
            {"M", &Averages::plus_monthly_commissions},
            {"BA", &Averages::plus_earlier_months},
            {"BM", &Averages::share_of_monthly_salary},
        };
        const auto* method =
            code.blank() ? nullptr : find_row(methods, [&](const auto& row) { return code.is(row.first); });
        if (method != nullptr) (this->*method->second)();
        trace("FIN PROMEDIO_ Agrup_CPT_BA  ", found_.value, " Tbc:Agrup_Cpt_BH ", found_.hours, " Salario Promedio ",
              base_.current);
        return base_;
    }

private:
    // From the salary or a fixed amount.

    void times_factor() { base_.current *= positive_or(keys.number("FactorBH") / 1000, 1); }

    void fixed_salary() { base_.current = positive_or(vlrfijo(), base_.current); }

    void fixed_value() {
        const auto use = keys.text<1>("MnjVlrFijo");
        if (use.is("S") && vlrfijo() > 0) base_.current += vlrfijo();
        if (use.is("V")) fixed_salary();
    }

    // Without a variable the hours are worth nothing.
    void worker_variable() { base_.current = vosk::leervrbtrb(ctx, keys.whole("N_Var_Trab")); }

    void other_monthly_hours() {
        if (hrsmes() > 0) base_.current = monthly_salary() / hrsmes();
    }

    void share_of_monthly_salary() {
        const double share = keys.number("FactorAdc") / 10'000;
        if (share > 0) base_.current = monthly_salary() * glo.hslfct * share;
    }

    void salary_template() {
        vosk::o_cnshsl(ctx);
        if (!hsl.tpsalario.is("D", "M")) return;
        base_.current = vosk::o_salempm(ctx, hsl.cnsemd);
        trace(" LOC:AGRUPA ", hsl.tpsalario.is("D") ? keys.grouping("AgrupEMPMD") : keys.grouping("AgrupEMPMM"));
    }

    void minimum_wage_floor() {
        const auto source = keys.text<4>("CtlMinimo");
        double monthly = 0;
        if (source.is("VSY")) monthly = vsy.sal_min_lega;
        if (source.is("VAR")) monthly = keys.number("VlrMinimo") / 100;
        if (source.is("EMPR")) monthly = vsy.sal_min_empr;

        const double minimum = per_hour(monthly);
        if (minimum <= 0) return;
        base_.current = keys.text<4>("SoloMinimo") == "S" ? minimum : std::max(base_.current, minimum);
    }

    void salary_before_raise() {
        double salary = 0;
        for (const HslRow& row : rows_of<HslRow>(ctx)) {
            if (row.f_aumento >= emp.f_ult_salar) break;
            salary = row.salario;
        }
        base_.current = positive_or(divide(salary, period_hours()), base_.current);
    }

    void salary_before_recent_raise() {
        if (emp.f_ult_salar >= glo.f_inicial) salary_before_raise();
    }

    void plus_association() {
        const auto association = keys.text<4>("Asociacion");
        const auto code = keys.text<20>("CptoASE");
        if (association.blank() || code.blank()) return;
        base_.current += divide(association_value(code, association), period_hours());
    }

    // From a flexible salary.

    void full_salary() {
        if (glo.hslporcdesal != 0 && tnm.hors_por_mes != 0) base_.current = per_hour(versalarioflexible(*this).full);
    }

    void full_salary_if_flexible() {
        if (glo.hsltpsalario.is("F")) full_salary();
    }

    // TipSalFlex "P": the plan's amounts are those of a period, not of a month.
    void plus_benefit_plan() {
        if (!glo.hsltpsalario.is("F")) return;
        const auto grouping = keys.grouping("AgrupFLEX");
        double quota = 0;
        for (const EmpcRow& benefit : benefit_plan(ctx)) {
            if (vosk::in_grouping(ctx, grouping, benefit.concepto)) quota += benefit.valor;
        }
        base_.current += keys.text<4>("TipSalFlex").is("P") ? divide(quota, period_hours()) : per_hour(quota);
    }

    // From what the period has liquidated so far.

    // With the key Base, the hours are what is left of it after the grouping's.
    void variable_pay_alone() {
        if (ba_.blank() || bh_.blank()) return;
        found_ = {liquidated(bh_, Total::hours), liquidated(ba_)};
        const double base_hours = keys.number("Base");
        const double hours = base_hours > 0 ? base_hours - found_.hours : found_.hours;
        if (hours > 0 && found_.value > 0) base_.current = found_.value / hours;
    }

    void two_groupings() {
        if (ba_.blank()) return;
        found_ = {liquidated(ba_, Total::hours), liquidated(ba_)};
        base_.current = found_.hours > 0 ? found_.value / found_.hours : 0;
        base_.current +=
            divide(liquidated(bh_), positive_or(keys.number("Base"), period_hours() * working_day_factor_));
    }

    // TpBase names the hours: "HP" the period's, "AG" a grouping's, else the key Base or a month's. "ME" also counts
    // what the month has already paid. Only a blank or unknown TpBase lets a negative total lower the base.
    void plus_grouping_over_base_hours() {
        if (ba_.blank()) return;
        const auto kind = keys.text<4>("TpBase");
        found_ = {positive_or(keys.number("Base"), tnm.hors_por_mes), liquidated(ba_)};
        if (kind.is("HP")) {
            found_.hours = period_hours() * vosk::o_factor(ctx);
        } else if (kind.is("AG")) {
            found_.hours = liquidated(bh_, Total::hours);
        } else if (kind.is("ME")) {
            found_.value += paid(ba_, {glo.f_i, glo.f_f});
            if (keys.text<4>("AplicaFact").is("S")) found_.hours *= vosk::o_factor(ctx);
        }
        if (found_.value > 0 || !kind.is("HP", "AG", "ME")) base_.current += divide(found_.value, found_.hours);
    }

    void other_monthly_hours_with_variable_pay() {
        if (hrsmes() <= 0 || bh_.blank()) return;
        const auto origin = keys.text<1>("BaseOrigen");
        found_ = {positive_or(total_from(origin, Total::hours), period_hours()), total_from(origin, Total::values)};
        const double variable = found_.value > 0 ? divide(found_.value, found_.hours) * tnm.hors_por_mes : 0;
        base_.current = (monthly_salary() + variable) / hrsmes();
    }

    // Pays a grouping's hours in place of the rows' own. Without a grouping, or with one that has no hours, the rate
    // is a flat value for each group.
    void grouping_hours() {
        const double rate = rate_of_grouping_hours();
        base_.in_place_of_rows = NoveltyAmount{0, rate};
        if (rate <= 0 || bh_.blank()) return;

        const auto origin = keys.text<1>("BaseOrigen");
        found_.hours = std::max(0.0, total_from(origin.blank() ? Text<1>{"L"} : origin, Total::hours));
        if (found_.hours <= 0) return;
        base_.in_place_of_rows = NoveltyAmount{found_.hours, rate * found_.hours};
        base_.paid_once = true;
    }

    double rate_of_grouping_hours() const {
        const auto kind = keys.text<2>("TipBase");
        if (kind.is("", "BH")) return glo.w_salh_act;
        if (kind.is("VF")) return keys.number("ValorFijo");
        if (kind.is("AS")) {
            const auto association = keys.text<4>("Asociacion");
            return association.blank() ? 0 : association_value(tbc.concepto, association);
        }
        return kind.is("SE") || hrsmes() <= 0 ? 0 : monthly_salary() / hrsmes();
    }

    // From the paid history.

    // VlrPrdAnt "A" takes both the variable pay and the salary from a past window. A small "a" has no window.
    void plus_variable_pay() {
        if (ba_.blank() || bh_.blank()) return;
        const auto source = keys.text<1>("VlrPrdAnt");
        double salary = base_.current;
        if (source.is("A")) {
            const Span window = source == "A" ? configured_window() : Span{};
            if (!is_set(window)) return;
            found_ = {paid(bh_, window, Total::hours), paid(ba_, window)};
            salary = divide(paid(bh_, window), found_.hours);
        } else {
            found_ = {liquidated(bh_, Total::hours), liquidated(ba_)};
        }
        if (found_.value > 0 && found_.hours > 0) base_.current = salary + found_.value / found_.hours;
    }

    // The payroll's calendar is no default here, and on real days the window counts one day less than it holds.
    void daily_average() {
        const bool commercial = keys.text<1>("TipCld").is("C");
        const bool moving = keys.text<4>("TipProm").is("MA");
        const Span window = base_.window = moving ? moving_year(commercial) : configured_window();
        if (ba_.blank() || !is_set(window)) return;

        found_.value = paid(ba_, window);
        const int days =
            commercial ? commercial_days(window.from, window.to, MonthEnd::capped) : window.to - window.from;
        const double hours_a_day = tnm.hrs_dia * (moving ? vosk::o_factor(ctx) : 1);
        if (found_.value <= 0 || days <= 0 || hours_a_day == 0) return;

        const double daily = found_.value / days;
        const double hourly = daily / hours_a_day;
        trace("Promedio Dia ", daily, " LOC:DIAS ", days);
        trace("Promedio Hora ", hourly);
        base_.current = keys.text<4>("SoloAcu") == "S" ? hourly : base_.current + hourly;
    }

    // The days up to the end of last month, since the employee joined.
    Span moving_year(bool commercial) const {
        const int days = positive_or(keys.whole("DiasAcu"), commercial ? 360 : 365);
        const Day last = glo.f_i - 1;
        const Day first = commercial ? vosk::o_fchcomercial(last, days, '-') : last - days;
        return {std::max(first, emp.f_antiguedad), last};
    }

    // The hours grouping must be named, but its hours are only for the trace.
    void plus_window_and_period() {
        const Span window = base_.window =
            keys.text<4>("MesCal").is("AC") ? Span{glo.f_i, glo.f_f} : configured_window();
        if (ba_.blank() || bh_.blank() || !is_set(window)) return;
        found_.value = paid(ba_, window) + liquidated(ba_);
        if (tracing()) found_.hours = paid(bh_, window, Total::hours) + liquidated(bh_, Total::hours);
        base_.current += per_hour(found_.value);
    }

    void plus_earlier_months() {
        if (ba_.blank()) return;
        const double months = positive_or(keys.number("NroMeses"), 1);
        found_.value = paid(ba_, months_before_period(whole(std::ceil(months))));
        base_.current += per_hour(found_.value) / months;
    }

    // The current base takes this month's commissions, and the previous base those of the month before the period.
    void plus_monthly_commissions() {
        if (ba_.blank()) return;
        found_.value = commissions_of_the_month();
        base_.current += per_hour(found_.value);
        base_.previous += per_hour(paid(ba_, months_before_period(1)));
        if (keys.text<4>("AjustMin") != "S") return;

        const int last_year = whole(glo.ano.number()) - 1;
        const double old_minimum = glo.f_inicial.month() == 1 ? vosk::leeresso_p(ctx, last_year, "SALARIOS") : 0;
        base_.current = std::max(base_.current, per_hour(vsy.sal_min_lega));
        base_.previous = std::max(base_.previous, per_hour(positive_or(old_minimum, vsy.sal_min_lega)));
    }

    // Those reported for this period, and those liquidated in the month's other periods.
    double commissions_of_the_month() const {
        const auto total = [&](std::string_view sql) {
            double sum = 0;
            for (const auto& [code, value] : db.query<Code<4>, double>(sql, emp.empleado, glo.ano, glo.mes, glo.prd)) {
                sum += value * vosk::grouping_weight(ctx, ba_, code);
            }
            return sum;
        };
        return total(
                   "SELECT CONCEPTO, VALOR FROM NVN WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ?"
                   " AND IS_BLANK(OPERACION) ORDER BY CNSNVN")
             + total(
                   "SELECT CONCEPTO, VALOR FROM MLQ WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO <> ?"
                   " AND IS_BLANK(ESTADO) ORDER BY CNSMLQ");
    }

    // What the methods are made of.

    double vlrfijo() const { return keys.number("VlrFijo") / 1000; }
    double hrsmes() const { return keys.number("HrsMes"); }
    double monthly_salary() const { return glo.w_salh_act * tnm.hors_por_mes; }
    double period_hours() const { return tnm.dias_p * tnm.hrs_dia; }
    double per_hour(double monthly) const { return divide(monthly, tnm.hors_por_mes); }

    double liquidated(std::string_view grouping, Total mode = Total::values) const {
        return vosk::o_baselq(ctx, grouping, mode);
    }

    double paid(std::string_view grouping, Span window, Total mode = Total::values) const {
        return vosk::o_salpro(ctx, grouping, window.from, window.to, mode);
    }

    // A total of the hours grouping: "N" among the novelties, "L" in the liquidation.
    double total_from(const Text<1>& origin, Total mode) const {
        if (origin.is("N")) return vosk::o_basenv(ctx, bh_, mode);
        return origin.is("L") ? liquidated(bh_, mode) : 0;
    }

    // These keys hold day numbers.
    Span configured_window() const { return {Day{keys.whole("FIniAcu")}, Day{keys.whole("FFinAcu")}}; }
    static bool is_set(Span window) { return window.from && window.to; }

    // Up to the day before the period, whose month counts as one of them even when it is not over.
    Span months_before_period(int months) const {
        constexpr int a_century = 1200;
        const Day eve = glo.f_inicial - 1;
        return {Day::of(eve.year(), eve.month() - std::clamp(months, 1, a_century) + 1, 1), eve};
    }

    // The fixed value of one of the employee's associations, whose row becomes the current one.
    double association_value(const Text<4>& code, const Text<4>& association) const {
        const AseRow* found = find_row(rows_of<AseRow>(ctx), [&](const AseRow& row) {
            return row.concepto == code && row.asociacion == association;
        });
        ase = found != nullptr ? *found : AseRow{};
        return std::max(0.0, ase.vr_fijo);
    }

    HourlyBase base_;
    double working_day_factor_;
    Text<4> ba_ = keys.grouping("Agrup_Cpt_BA");  // the grouping of variable pay
    Text<4> bh_ = keys.grouping("Agrup_Cpt_BH");  // the grouping of the hours that earned it
    NoveltyAmount found_;                         // the totals that the method worked with
};

}  // namespace

HourlyBase promedios(const Routine& policy, HourlyBase salaries, double working_day_factor) {
    const auto code = policy.keys.text<5>("Promedio");
    if (policy.tracing()) {
        policy.trace(" Inicia PromedioS_ Promedio  ", code, " AjustMin ", policy.keys.text<4>("AjustMin"));
    }
    return Averages{policy, salaries, working_day_factor}.apply(code);
}

}  // namespace kavro::ordinary::hour_valuation
