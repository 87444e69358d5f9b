// Whether the bonus is due, and for how many days.

#include "policies/vacation/lq035_full_vacation_bonus/full_vacation_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq035_full_vacation_bonus {

void FullVacationBonus::run() {
    glo.w_hrs_liq = 0;
    glo.mlqsalpro = 0;
    const auto cptoprimvac = keys.text<4>("Vux:CptoPrimVac");
    const bool reported = start_from_novelties();
    trace(" --**INICIA LQ035 Vux:CptoPrimVac ", cptoprimvac, " w_Rep# ", reported, " GLO:w_Hrs_Liq ", glo.w_hrs_liq,
          " glo:w_Hrs ", glo.w_hrs);

    if (!cptoprimvac.is("S")) {
        if (!reported) liquidar();
    } else if (reported && glo.w_hrs_liq > 0) {
        // The quantity reported is the vacation days, for this concept and the employee's later ones.
        glo.w_prima_v = 1;
        glo.dias_vr = glo.w_hrs_liq;
        liquidar();
    }

    if (!keys.text<4>("ReportaHrs").is("S")) glo.w_hrs_liq = 0;
    if (glo.w_vlr_liq <= 0) return;
    glo.w_vlr_liq *= years_paid_;
    mvtliq();
}

void FullVacationBonus::liquidar() {
    if (!is_eligible()) return;
    const auto due = falls_due();
    if (!due) return;

    bonus_days_ = diasprima();
    if (bonus_days_ <= 0) {
        trace.missing_setting(
            " No liquidado por Dias de Prima   No Indicada en la Clase de Nomina ni en la variable Dias_Prima");
        return;
    }
    const double minimum_days = keys.number("DiasVacMin") / 100;
    const auto ctrolano = keys.text<4>("CtrolAno");
    if (ctrolano.is("A") && !passes_yearly_control(minimum_days)) return;

    const bool due_in_money = keys.text<1>("PagDin") == "D" && glo.ind_dinero == "1";
    const bool has_special_days = !ctrolano.blank() && glo.vacesp > 0;
    if (!*due && !due_in_money && !has_special_days) {
        trace(" No liquidado por w_Prima_V = ", 0);
        return;
    }
    if (!has_enough_days(minimum_days)) return;

    glo.w_hrs_liq = 0;
    Text<4> type = keys.text<4>("Tp_Prima");
    if (type.blank()) type = glo.tp_prim;
    if (type.blank()) {
        trace.missing_setting(
            " No liquidado por Tipo de Prima   No Indicada en la Clase de Nomina ni en la variable Tp_Prima");
        return;
    }
    pagarprima(type);
}

bool FullVacationBonus::is_eligible() const {
    if (npag()) {
        trace(" Concepto no Liquidado  por ", "S", " glo:w_Prima_V ", glo.w_prima_v);
        return false;
    }
    const Day latest_seniority{keys.whole("CtrolFAntig")};
    return tope_salarial(*this) && (!latest_seniority || emp.f_antiguedad <= latest_seniority);
}

// Whether the bonus falls due in this period: with the vacation pay, on the return (PagReg "R") or as PagCump says.
// One that does not may still be paid for days in money or special days; with no answer it is not paid at all.
std::optional<bool> FullVacationBonus::falls_due() {
    const auto pagcump = keys.text<4>("PagCump");
    if (pagcump.is("C")) return anniversary_in_period();
    if (pagcump.is("CF")) return extra_vacation_falls_due();

    const bool due = keys.text<1>("PagReg") == "R" ? period_days(ctx).holds(glo.f_reg_r) : glo.w_prima_v != 0;
    if (!pagcump.is("D")) return due;
    if (!due) return std::nullopt;
    const double minimum_worked = keys.number("Dias_Minimos");
    return minimum_worked <= 0
        || days_served(emp.f_antiguedad, glo.f_final, commercial_if(nom.calendario == "C")) >= minimum_worked;
}

// A period may run over the new year, so both of its years are tried.
bool FullVacationBonus::anniversary_in_period() {
    const Span period = period_days(ctx);
    anniversary_ = anniversary(emp.f_antiguedad, period.to.year());
    if (!period.holds(anniversary_)) anniversary_ = anniversary(emp.f_antiguedad, period.from.year());
    return period.holds(anniversary_);
}

// The days that LQ034 found still due become the class's bonus days, and the movement names their vacation.
bool FullVacationBonus::extra_vacation_falls_due() {
    if (glo.vacextcump != 1 || glo.diasvacext <= 0) return false;
    glo.prim_vac = glo.diasvacext;
    glo.tbw.n_prestamo = number_text(glo.cnsvacext);
    return true;
}

// The employee's own variable, else the key, else the class's.
double FullVacationBonus::diasprima() const {
    double days = keys.number("Dias_Prima");
    if (keys.text<4>("TipoDiasprima").is("EMV")) {
        const EmvRow* own =
            find_row(rows_of<EmvRow>(ctx), [](const EmvRow& row) { return row.variable_.is("DiasPrima"); });
        if (own != nullptr) days = own->dato.number();
    }
    return positive_or(days, glo.prim_vac);
}

// CtrolAno "A": nothing once the year's bonus is paid. After a part of it, or for a short vacation, a single day.
bool FullVacationBonus::passes_yearly_control(double minimum_days) {
    const auto [from, to] = calendar_year(whole(glo.ano.number()));
    const double hours_paid = vosk::o_salpro(ctx, keys.text<20>("AgrupPagHrs"), from, to, vosk::Total::hours);
    const double days_paid = divide(hours_paid, tnm.hrs_dia);
    if (bonus_days_ <= days_paid) return false;
    if (minimum_days >= glo.dias_vr || days_paid > 0) bonus_days_ = 1;
    return true;
}

// ForzarVac "S" waives the minimum vacation days, and "C" holds each causation year against it.
bool FullVacationBonus::has_enough_days(double minimum_days) {
    const auto forzarvac = keys.text<1>("ForzarVac");
    if (forzarvac.is("C")) {
        years_paid_ = por_causacion(minimum_days);
        if (years_paid_ == 0) trace(" No liquidado por CAUSACION dias minimos DiasVacMin ", minimum_days);
        return years_paid_ > 0;
    }
    if (forzarvac.is("S")) minimum_days = 0;
    if (minimum_days <= glo.dias_vr) return true;
    trace(" No liquidado por Dias_VR = ", glo.dias_vr, " dias minimos DiasVacMin ", minimum_days);
    return false;
}

}  // namespace kavro::vacation::lq035_full_vacation_bonus

namespace kavro::vacation {

void lq035(Context& ctx) { lq035_full_vacation_bonus::FullVacationBonus{ctx}.run(); }

}  // namespace kavro::vacation
