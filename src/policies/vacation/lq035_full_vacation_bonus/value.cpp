// The value of a bonus that is due: the share of its days, its type, and its addition and minimum.

#include <algorithm>

#include "policies/vacation/lq035_full_vacation_bonus/full_vacation_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq035_full_vacation_bonus {

// Turns a bonus that liquidar() has let through into glo.w_vlr_liq and glo.w_hrs_liq. The steps
// build on one another: share_paid gives share_, verausencias sets absence_factor_,
// set_hourly_base fills hourly_ and glo.mlqsalpro, and pay_by_type combines them with bonus_days_,
// which liquidar() has made positive. The addition and the minimum come last, on the amount so
// far. Savings, type "AH", bypass all of this. A step that stops the chain leaves glo.w_vlr_liq as
// it stood, and run() afterwards multiplies whatever is there by years_paid_.
void FullVacationBonus::pagarprima(const Text<4>& type) {
    if (type.is("AH")) {
        ahorro();
        return;
    }
    // The share functions divide by full_vacation without a check of their own, so no zero or
    // negative value may pass this point.
    const double full_vacation = positive_or(keys.number("Dias_Vac"), glo.dias_vac);
    if (full_vacation <= 0) {
        trace.missing_setting(
            " No liquidado por Dias de vacaciones   No Indicada en la Clase de Nomina ni en la variable Dias_Vac");
        return;
    }
    if (tracing()) {
        trace(" Tipo Salario (Tipo_Sal) ", keys.text<1>("Tipo_Sal"), " Tipo de Calendario (Tbc:TipCld) ", tipcld(*this),
              " Tp_Prima ", type, " glo:Tp_Prim ", glo.tp_prim);
    }

    const auto divisor = keys.text<4>("Divisor");
    const auto share = share_paid(divisor, full_vacation);
    // Only "PH" without a grouping gives no share. A share of 0 is different: it goes on, and the
    // addition or the minimum can still be paid.
    if (!share) return;
    share_ = *share;
    trace(" Antes de O_promsal Dias_Din ", glo.dias_din, " Dias_VR ", glo.dias_vr, " Dias_Prima ", bonus_days_,
          " Dias_Vac ", full_vacation, " Dias de Antiguedad ", days_served_, " Dias Maximo ", full_year_, " wDivVac$ ",
          share_, " Divisor ", divisor);

    // The absences have to be reviewed first: their days feed the average salary, and the same
    // call sets the absence_factor_ that the types use later.
    if (!set_hourly_base(verausencias())) return;
    trace(" Antes de Tp_Prima ", type, " GLO:w_vlr_liq ", glo.w_vlr_liq, " Dias_Prima ", bonus_days_, " w_sal_HR$ ",
          hourly_, " wDivVac$ ", share_);
    if (!pay_by_type(type)) return;
    trace(" Despues de Tp_Prima ", type, " Valor liquidado  ", glo.w_vlr_liq, " wDivVac$ ", share_, " por Dias_Prima ",
          bonus_days_, " FACTORAUS$ ", absence_factor_, " GLO:w_HRS_liq ", glo.w_hrs_liq);
    add_extra_and_minimum(divisor);
}

// The share of the bonus days that the key Divisor pays; all of them for an unknown code. Nothing ends the bonus.
std::optional<double> FullVacationBonus::share_paid(const Text<4>& divisor, double full_vacation) {
    if (tracing()) {
        trace(" Antes de Evaluar Divisor ", divisor, " GLO:NVacTom ", glo.nvactom, " Dias_VR ", glo.dias_vr,
              " Dias_Prima ", bonus_days_, " Dias_Vac ", full_vacation, " Ind_Dinero ", glo.ind_dinero, " Dias_Din ",
              glo.dias_din, " GLO:VacEsp ", glo.vacesp, " wDivVac$ ", share_, " GLO:VacPCom ", glo.vacpcom,
              " PagSolDis ", keys.text<5>("PagSolDis"));
    }

    if (divisor.is("P", "PV", "CS")) return share_of_days(divisor, full_vacation);
    if (divisor.is("PH")) return share_by_hours(full_vacation);
    if (divisor.is("AN", "PT")) return antiguedad();

    // By the counters of LQ034.
    if (divisor.is("NP")) return glo.nvactom;
    // Not capped at 1: 18 special days against a full vacation of 15 pay 1.2 times the bonus.
    if (divisor.is("ESP")) return glo.vacesp / full_vacation;
    if (divisor.is("ESP2")) return glo.vacpcom > 0 ? 1 : 0;
    if (divisor.is("ESP3")) return glo.vacesp > 0 && glo.nvactom > 0 ? 1 : 0;
    if (divisor.is("FC")) {
        trace(" Por FC GLO:VacExtCump ", glo.vacextcump, " GLO:DiasVacExt ", glo.diasvacext);
        // Set against the bonus days in force: 5 extra days with a Dias_Prima of 10 pay half. When
        // those extra days are themselves the bonus days, as PagCump "CF" can make them, the share
        // is 1.
        const double share = glo.vacextcump == 1 && glo.diasvacext > 0 ? glo.diasvacext / bonus_days_ : 1;
        trace(" Fin Por FC wDivVac$ ", share);
        return share;
    }
    if (divisor.is("FCAU")) {
        trace(" Antes RestaDIascausacion wDivVac$ ", share_, " Dias_VR ", glo.dias_vr);
        // The count runs over every pending vacation, hence the cap at the days of this one: 22
        // days found, Dias_VR 15 and 30 bonus days give 0.5. The call also moves anniversary_,
        // which the seniority window "CUM" reads later.
        const double days = std::min(restadiascausacion(), glo.dias_vr);
        const double share = std::max(days / bonus_days_, 0.0);
        trace(" Despues RestaDIascausacion wDivVac$ ", share, " DiasReal$ ", days);
        return share;
    }
    return 1;
}

// "P": a bonus day for each vacation day. "PV" and "CS": the part of a full vacation.
double FullVacationBonus::share_of_days(const Text<4>& divisor, double full_vacation) const {
    const bool in_money = glo.ind_dinero == "1";
    if (!divisor.is("P")) return (in_money ? std::max(glo.dias_din, glo.dias_vr) : glo.dias_vr) / full_vacation;
    // Leaves out the days taken in money: 15 days with 6 of them in money count as 9. More money
    // days than vacation days give 0, not a negative share.
    if (keys.text<5>("PagSolDis").is("S"))
        return std::max(glo.dias_vr - (in_money ? glo.dias_din : 0), 0.0) / bonus_days_;
    // pay_days multiplies by the bonus days again, so they cancel out: 10 vacation days and 15
    // bonus days give a share of 10/15, and 10 days are paid.
    return (in_money ? glo.dias_din : glo.dias_vr) / bonus_days_;
}

// "PH": by the vacation hours liquidated in this run.
std::optional<double> FullVacationBonus::share_by_hours(double full_vacation) const {
    const auto grouping = glo.inddinero == "1" ? keys.grouping("AgrupCptDin") : keys.grouping("AgrupCptVac");
    if (grouping.blank()) return std::nullopt;
    // Hours become days before the comparison: 80 hours at 8 a day are 10 days, two thirds of a
    // full vacation of 15.
    return divide(vosk::o_baselq(ctx, grouping, vosk::Total::hours), tnm.hrs_dia) / full_vacation;
}

// The absence days that shorten the average. With MnjAusencias "P" they reduce the bonus in proportion too.
double FullVacationBonus::verausencias() {
    Day start = start_of_the_year();
    trace(" Fecha Ini ", start, " Fecha Fin ", glo.f_inicial);
    // For someone hired within the year, absences are looked up from the hiring date on.
    if (emp.f_antiguedad > start) {
        start = emp.f_antiguedad;
        trace(" Fecha por Antiguedad ", start);
    }
    const Absences absences = review_absences(*this, {start, glo.f_cierre});
    const auto aplicaau = keys.text<1>("APlicaAu");
    // With any other APlicaAu this stays 0, so absences neither affect the average nor, even under
    // MnjAusencias "P", lower the factor.
    double days = 0;
    if (aplicaau.is("A")) days = absences.last_year;
    if (aplicaau.is("T")) days = absences.total;
    trace(" Dias de Ausencia Total ", absences.total, " Dias de Ausencia Para Promedio ", days);

    const int year = days_of_the_year();
    // With a year of 360 days, 36 days of absence leave 0.9 of the bonus. The days are a double,
    // which keeps this from being an integer division.
    if (keys.text<4>("MnjAusencias").is("P")) absence_factor_ = (year - days) / year;
    if (tracing()) {
        trace(" Factor de Ausencias ", absence_factor_, " Ausencias ", days, " Tbc:DiaSlrPrm ", year,
              " TBC:SinPromedio ", keys.text<1>("SinPromedio"));
    }
    return days;
}

// False when the type lacks a setting: the bonus then gets no addition and no minimum either.
bool FullVacationBonus::pay_by_type(const Text<4>& type) {
    if (type.is("VC")) return pay_agreed_value();
    if (type.is("VU")) return pay_value(keys.number("Vlr_Prim"));
    if (type.is("RS")) return pay_value(value_by_minimum_wages());

    if (type.is("V")) {
        // Here bonus_days_ is an amount of money, added whole: neither the share nor the absence
        // factor touches it.
        glo.w_vlr_liq += bonus_days_;
        vertablantg();
    } else if (type.is("T", "CS")) {
        vertablantg();
    } else if (type.is("P")) {
        // Here bonus_days_ is a percentage: 50 pays half of a period's hours at the hourly rate,
        // whatever the share or the absences.
        glo.w_vlr_liq += hourly_ * hours_of_a_period(ctx) * bonus_days_ / 100;
        glo.w_hrs_liq = bonus_days_ / 100 * tnm.hrs_dia;
    } else if (type.is("D")) {
        pay_days(bonus_days_);
    } else if (type.is("MP")) {
        glo.w_vlr_liq = hourly_ * tnm.hors_por_mes * share_;  // a month's pay, in place of any reported value
        glo.w_hrs_liq = share_ * bonus_days_ * tnm.hrs_dia;
    } else if (type.is("I")) {
        tabimp();
    }
    // Also reached by an unknown type or a table without a matching row, so the addition and the
    // minimum still apply to those.
    return true;
}

void FullVacationBonus::pay_days(double days) {
    // The value is derived from these hours, so they come first: 0.5 of 30 days, factor 0.9 and 8
    // hours a day make 108 hours. They replace earlier hours, while the value is added to what is
    // there.
    glo.w_hrs_liq = share_ * days * absence_factor_ * tnm.hrs_dia;
    glo.w_vlr_liq += hourly_ * glo.w_hrs_liq;
}

// "VC": a collective agreement names a value for its first year and one for its second.
bool FullVacationBonus::pay_agreed_value() {
    const Day agreed{keys.whole("FechaConv")};
    const double first = keys.number("VLR1");
    const double second = keys.number("VLR2");
    trace(" FechaConv  ", agreed, " VLR1 ", first, " tbc:VLR2 ", second);
    // Both values must be set, although at most one of them is paid.
    if (!agreed || first <= 0 || second <= 0) return false;

    // Counts calendar years, not full ones: for an agreement of December, the second value applies
    // from January.
    const int years_since = whole(glo.ano.number()) - agreed.year();
    if (years_since == 0) glo.w_vlr_liq += first * share_;
    if (years_since == 1) glo.w_vlr_liq += second * share_;
    // From the third year on no value is added, but the addition and the minimum still follow.
    return true;
}

// Absences reduce the hours of such a bonus, but not its value.
bool FullVacationBonus::pay_value(double value) {
    // A missing table or range for "RS" arrives here as 0 and ends the bonus.
    if (value <= 0) return false;
    glo.w_vlr_liq += value * share_;
    glo.w_hrs_liq = share_ * bonus_days_ * absence_factor_ * tnm.hrs_dia;
    return true;
}

// "RS": the value of the range that holds the current salary, counted in minimum wages; 0 without one.
double FullVacationBonus::value_by_minimum_wages() const {
    const auto table = keys.text<10>("TABLAIMP");
    trace(" --POR RS TABLAIMP ", table);
    if (table.blank()) return 0;

    const double salary = monthly_salary(ctx);
    // A salary of 3000 with a minimum wage of 1200 is looked up as 2.5.
    const double minimum_wages = divide(salary, vsy.sal_min_lega);
    trace(" Buscar Tabla de Impuestos ", table, " Para salario ", salary, " SALMIN$ ", minimum_wages,
          " Vsy:SAL_MIN_LEGA ", vsy.sal_min_lega);
    const TimRow* range = vosk::o_tabimp(ctx, table, minimum_wages);
    if (range == nullptr) {
        trace(" No liquidado por Valor de Tabla de Impuestos ", table, " no encontrado ", "Para salario ", salary,
              " SALMIN$ ", minimum_wages, " Vsy:SAL_MIN_LEGA ", vsy.sal_min_lega);
        return 0;
    }
    trace(" VLR1 ", range->var_imp_01, " TIM:Var_Imp_01 ", range->var_imp_01, " LOC:SALARIOMES ", salary);
    return range->var_imp_01;
}

// "I": the range that holds the monthly base gives the bonus days or, with VlrFijo "S", its value.
void FullVacationBonus::tabimp() {
    const auto table = keys.text<4>("TABLA_IMP");
    const auto vlrfijo = keys.text<4>("VlrFijo");
    trace(" TBC:TABLA_IMP ", table, " TBC:VlrFijo ", vlrfijo);
    // set_hourly_base has left the monthly base here, after any scaling, replacement and worker's
    // variable.
    const TimRow* range = table.blank() ? nullptr : vosk::o_tabimp(ctx, table, glo.mlqsalpro);
    if (range == nullptr) return;

    if (vlrfijo.is("S")) {
        glo.w_vlr_liq += share_ * range->var_imp_01 * absence_factor_;
    } else {
        // The days of the range take the place of bonus_days_.
        pay_days(range->var_imp_01);
    }
    trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_HRS_liq ", glo.w_hrs_liq, " w_sal_HR$ ", hourly_, " TNM:HRS_DIA ",
          tnm.hrs_dia, " wDivVac$ ", share_, " TIM:Var_Imp_01 ", range->var_imp_01, " FACTORAUS$ ", absence_factor_,
          " TBC:VlrFijo ", vlrfijo);
}

void FullVacationBonus::add_extra_and_minimum(const Text<4>& divisor) {
    // VlrAdic is held in hundredths, so 2550 adds 25.50; TopeMin is taken as it is. Since run()
    // multiplies afterwards, both count once for each causation year paid.
    const double extra = std::max(keys.number("VlrAdic") / 100, 0.0);
    double minimum = keys.number("TopeMin");
    glo.w_vlr_liq += extra;
    trace(" Valor liquidado  ", glo.w_vlr_liq, " + VlrAdic$ ", extra, " TopeMin ", minimum);
    if (minimum <= 0) return;

    // For these divisors the minimum follows the share: 1000 becomes 600 at a share of 0.6, and
    // 2000 when "NP" counts two vacations. Other divisors keep it whole, however small the share.
    if (divisor.is("NP", "PV")) {
        minimum *= share_;
        trace(" Nuevo Periodo Minimo ", minimum);
    }
    if (glo.w_vlr_liq >= minimum) return;
    glo.w_vlr_liq = minimum;
    trace(" Nuevo Valor liquidado  ", glo.w_vlr_liq, " tbc:TopeMin ", minimum, " GLO:w_HRS_liq ", glo.w_hrs_liq);
}

}  // namespace kavro::vacation::lq035_full_vacation_bonus
