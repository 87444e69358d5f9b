// The salary cap of the extended allowance: a whole period's value is due, or nothing.

#include "policies/common/minimum_wage_cap.hpp"
#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

// Without a cap nothing becomes due, unless Ver_tope_Salarios "N" says that none is meant.
void ExtendedAllowance::minimo() {
    ver_sal_bas_ = keys.text<5>("VerSalBas");
    const double cap = find_cap();
    if (cap <= 0) {
        trace(" Inicia Minimo_ Verifica Promedio ", earnings_.average, " contra tope ", cap,
              " Pero No a Definido Ningun Tope ", vlr_sub_, " w_Lq$ ", due_.value, " VerSalBas ", ver_sal_bas_);
        return;
    }

    if (tracing()) {
        trace(" Sal_Pro$ ", earnings_.average, " VlrTop$ ", cap, " TBC:VLR_SUB ", vlr_sub_, " ProyTope ",
              keys.text<4>("ProyTope"), " HORBAS$ ", earnings_.hours);
    }
    const std::optional<double> projection = projected(cap);
    const double limit = projection.value_or(cap);
    ctlingma(limit);
    trace(" Sal_Pro$ ", earnings_.average, " VlrTop$ ", limit, " Sal_Bas$ ", earnings_.basic, " VerSalBas ",
          ver_sal_bas_, " TBC:VLR_SUB ", vlr_sub_, " Reliquida ", reliquida_);

    bool within = true;
    if (ver_sal_bas_.is("M")) {
        topemayor(limit);
    } else if (ver_sal_bas_.is("S", "O")) {
        within = compare_basic_salary(projection ? earnings_.average : earnings_.basic, limit);
    } else {
        within = topeprom(limit);
    }
    trace(" SUPTOP$ ", !within, " w_Lq$ ", due_.value, " Reliquida ", reliquida_);
    if (!within && reliquida_ == "S") refund_earlier_payments();
}

// From a system variable, a fixed value or a number of minimum wages; a later one replaces an earlier one.
double ExtendedAllowance::find_cap() {
    double cap = 0;
    if (const int variable = keys.whole("N_Var_Sys"); variable > 0) {
        const int value = vosk::leervrbsys(ctx, variable);
        cap = keys.text<4>("LiqESSO").is("N") ? value : value * vsy.sal_min_lega;
        trace("Tope Minimo por Variable Varsys  ", variable, " VlrTop$ ", cap, " N_salarios_Min$ ", value,
              " VSY:SAL_MIN_LEGA ", vsy.sal_min_lega);
    }
    if (const double fixed = keys.number("VlrTope"); fixed > 0) {
        cap = fixed;
        trace("Tope Minimo por Valor Variable VlrTope ", cap, " SalPro ", earnings_.average, " Sal_Bas$ ",
              earnings_.basic);
    }
    cap_ = round_to(cap, 0.01);

    if (!keys.text<4>("Ver_tope_Salarios").is("N")) return cap_in_wages(cap);
    due_.value = vlr_sub_;
    return cap;
}

double ExtendedAllowance::cap_in_wages(double cap_so_far) {
    const auto word = keys.text<20>("SalariosTope");
    if (word.blank()) return cap_so_far;

    const double wages = count_of_minimum_wages(ctx, {.divnsaltope = true});
    const std::optional<double> wage = minimum_wage(ctx, word);
    const double cap = wage ? wages * *wage : cap_so_far;
    trace("Tope Minimo por SalariosTope  ", word, " Valor ", cap, " Numero de veces ", wages, " SalPro ",
          earnings_.average, " Sal_Bas$ ", earnings_.basic, " WSalMinimo$ ", wage.value_or(0));
    cap_ = round_to(cap, 0.01);
    return cap;
}

// The cap for the hours that the employee has worked, when ProyTope asks for it and he has any.
std::optional<double> ExtendedAllowance::projected(double cap) const {
    if (!keys.text<4>("ProyTope").is("S")) return std::nullopt;
    const double schedule = emp.jornada.is("P") ? emp.n_hrs_p : tnm.dias_p * tnm.hrs_dia;
    if (schedule <= 0 || earnings_.hours <= 0) return std::nullopt;
    const double projection = cap / schedule * earnings_.hours;
    trace(" ProyTope S VlrTop$ ", projection, " HORASJORNADA$ ", schedule, " HORBAS$ ", earnings_.hours);
    return projection;
}

// The monthly income control: "S" and "T" bring the average to a month, and all but "T" add the external base.
void ExtendedAllowance::ctlingma(double cap) {
    const auto control = keys.text<1>("CTLINGMA");
    const auto always_days = keys.text<5>("SiempDias");
    trace(" CTLINGMA ", control, " SiempDias ", always_days, " diasma# ", earnings_.days, " Sal_Pro$ ",
          earnings_.average, " VlrTop$ ", cap);
    if (always_days.is("S") && earnings_.days <= 0) {
        earnings_.days = std::min(glo.f_final - glo.f_i + 1, 30);
    }
    const double external = control.is("T") ? 0 : std::max(0.0, earnings_.external);
    if (!control.is("S", "T")) {
        earnings_.average += external;
        return;
    }
    if (earnings_.days <= 0) return;

    if (!keys.text<4>("ProyTope").is("S", "P")) {
        earnings_.average = earnings_.average / earnings_.days * 30;
        const bool by_his_schedule =
            !keys.text<5>("ProyJorn").is("S", "P") && keys.text<4>("AplicaFactSalpro").is_exactly("", "S");
        if (by_his_schedule) earnings_.average *= fact_;
    }
    trace(" CTLINGMA ", control, " Sal_Pro$ ", earnings_.average, " VlrTop$ ", cap, " diasma# ", earnings_.days,
          " LOC:BASE_MES ", earnings_.month_base);
    if (tracing()) {
        trace(" Fact$ ", fact_, " ProyJorn ", keys.text<5>("ProyJorn"), " ProyTope ", keys.text<4>("ProyTope"),
              " AplicaFactSalpro ", keys.text<4>("AplicaFactSalpro"));
    }
    earnings_.average += external;
    earnings_.month_base = round_to(earnings_.average, 0.01);
    trace(" LOC:BASE_MES ", earnings_.month_base, " BASEEXT$ ", external);
}

// The salary first, then the average. In mode "O" an employee above the cap is paid all the same, under CptOtro.
bool ExtendedAllowance::compare_basic_salary(double salary, double cap) {
    bool within = round_to(salary, 0.01) <= round_to(cap, 0.01);
    if (within) {
        within = topeprom(cap);
    } else {
        due_.value = 0;
        trace(" EXCEDE EL TOPE loc:VlrTop ", cap, " w_Lq$ ", due_.value, " loc:salbascompara ", salary);
    }
    if (ver_sal_bas_.is("O") && due_.value == 0) {
        pays_other_ = true;
        due_.value = vlr_sub_;
    }
    return within;
}

// An average equal to the cap is within it.
bool ExtendedAllowance::topeprom(double cap) {
    earnings_.average = round_to(earnings_.average, 1);
    if (tracing()) {
        trace(" Sal_Pro$ ", earnings_.average, " VlrTop$ ", cap, " TBC:VLR_SUB ", vlr_sub_, " Ver_tope_Salarios ",
              keys.text<4>("Ver_tope_Salarios"), " w_finmes# ", is_later_in_month());
    }
    if (earnings_.external > 0 && keys.text<4>("Ver_tope_Salarios").is("N")) cap = cap_in_wages(cap);

    const bool above = exceeds(earnings_.average, cap);
    // The period that closes the month goes on, and the month's settlement has the last word.
    const bool paid = !above || (reliquida_.is("V") && is_later_in_month());
    due_.value = paid ? vlr_sub_ : 0;
    if (above) {
        trace(" Por tope Sal_Pro$ ", earnings_.average, " Nayor que VlrTop$ ", cap);
    } else {
        trace(" POR MENOR AL TOPE valor subsidio a liquidar w_Lq$ ", due_.value);
    }
    trace(" w_Lq$ ", due_.value, " SUPTOP$ ", !paid);
    return paid;
}

// The other way round: paid from the cap upward.
void ExtendedAllowance::topemayor(double cap) {
    earnings_.average = round_to(earnings_.average, 1);
    if (!exceeds(cap, earnings_.average)) due_.value = vlr_sub_;
    trace(" Sal_Pro$ ", earnings_.average, " VlrTop$ ", cap, " TBC:VLR_SUB ", vlr_sub_, " w_Lq$ ", due_.value);
}

// What the month (TipRel "MC") or the period has paid comes back, through the whole storing step.
void ExtendedAllowance::refund_earlier_payments() {
    const auto reach = keys.text<2>("TipRel");
    trace(" Agrup_Rel ", agrup_rel_, " TipRel ", reach, " Cpto_dev ", cpto_dev_);
    const Span window = reach.is("MC") ? month_of(glo) : period_of(glo);
    const double paid = vosk::o_salpro(ctx, agrup_rel_, window.from, window.to);
    trace(" VlrPAg$ ", paid, " del ", window.from, " al ", window.to);
    if (paid <= 0) return;

    glo.w_vlr_liq = 0;
    if (cpto_dev_.blank()) return;

    trace(" Valor a devolver ", paid);
    const OtherConcept refund{ctx, cpto_dev_, deduction};
    const Restore value{glo.w_vlr_liq, paid};
    store();
    throw ConceptEnded{};
}

}  // namespace kavro::prorated
