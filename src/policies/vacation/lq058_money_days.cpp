// LQ058: the vacation days that are paid in money, at the average salary or at the current one plus variable pay.

#include <algorithm>

#include "policies/policy.hpp"
#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/averages.hpp"
#include "vosk/salary.hpp"

// Adds up the hours of the vacations flagged as money, then values them by the key Promedio: "S"
// takes an average salary, anything else the current hourly salary plus variable pay. liquidar
// sets glo.w_hrs_liq before it calls either pay method, since both multiply by it. Both also take
// their window and calendar from window_days and calendar, so the two ways look back over the same
// span.
KAVRO_KEYS_READ_HERE(lq058);

namespace kavro::vacation {
namespace {

class MoneyDays final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        const double hours = ver_vac();
        if (hours <= 0) {
            trace(" Horasvac$ EN CERO GLO:W_VAC ", glo.w_vac);
            return;
        }
        // The factor enters here, through the hours, and so reaches the value once. The pay
        // methods must not apply it again.
        glo.w_hrs_liq = hours * vosk::o_factor(ctx);
        if (keys.text<1>("Promedio") == "S") {
            pay_at_average();
        } else {
            pay_at_current_salary();
        }
    }

    // The hours of every vacation flagged as money, whatever its state, until the vacation module clears the flag.
    double ver_vac() {
        double hours = 0;
        for (const VacRow& vac : vacations_by_year(ctx)) {
            if (vac.ind_dinero != "1") continue;
            glo.dias_din = vac.dias_din;  // the later concepts see the last row's
            // Rows accumulate: 5 days and then 3, at 8 hours a day, give 64 hours.
            hours += vac.dias_din * tnm.hrs_dia;
            trace(" en VERVACACIONES VAC:F_FD ", vac.f_fd);
            trace(" en VERVACACIONES Horasvac$ ", hours);
        }
        return hours;
    }

    // Both rates are per hour and are added before the hours multiply them: (10 + 2) x 64 hours
    // adds 768.
    void pay_at_current_salary() {
        const double variable = variable_hourly_pay(ctx, keys.grouping("Agrup_Cpt_AC"), window_days(), calendar());
        const double salary = hourly_salary_with_benefits(*this, TracePlainSalary::yes);
        glo.w_vlr_liq += (salary + variable) * glo.w_hrs_liq;
        trace("VALOR LIQUIDADO ", glo.w_hrs_liq, " VALOR HORA ", salary, " VlrExt$", variable);
    }

    void pay_at_average() {
        double average = vosk::o_promsal(ctx, average_keys());
        const auto type = keys.text<4>("TipoPromedio");
        trace(" Promedio ", average, " TipoPromedio ", type);
        // The scale works on the average of a month, so it has to be applied before the division
        // into hours below.
        if (type.is("F")) {
            const SalaryScale scale = salary_scale(keys);
            trace(" POR FACTORES Loc:PromMes ", average, " FACTSALNum ", scale.numerator, " FACTSALDen ",
                  scale.denominator);
            average = scale.of(average);
            trace(" FIN POR FACTORES Loc:PromMes ", average, " FACTSALNum ", scale.numerator, " FACTSALDen ",
                  scale.denominator);
        }
        // An average of 2400 over 240 hours a month is 10 an hour, and 64 hours add 640.
        glo.w_vlr_liq += divide(average, tnm.hors_por_mes) * glo.w_hrs_liq;
        trace(" **Liquidacion ", glo.w_vlr_liq, " = Horas ", glo.w_hrs_liq);
    }

    // This average has no hours grouping and no cap on the subsidy.
    AverageKeys average_keys() const {
        // The shared keys are read first and the settings of this concept are then laid over them,
        // so the order matters.
        AverageKeys average = average_keys_in_basis_points(*this);
        average.agrup_cpt_bh = {};
        average.var_topsub = 0;
        average.tipporexc = keys.text<4>("TipPorExc");
        if (average.clasesal.blank()) average.clasesal = "M";

        // The window is counted back from the start of the period, less diasmenos. With a start on
        // 16 June and 5 days it ends on 11 June, and a negative setting counts as 0.
        average.f_fin = glo.f_inicial - std::max(average.diasmenos, 0);
        average.tipdmenos = "I";
        average.diaslrprm = whole(window_days());
        average.tipcld = calendar();
        trace(" Fecha de Salida a Vacaciones ", glo.f_inicial);
        trace(" Fecha de Salida a Vacaciones - Dias Menos ", average.f_fin);
        return average;
    }

    // A window that is not set, or not positive, becomes 360 days.
    double window_days() const { return positive_or(keys.number("Dias"), 360); }

    // A blank key means "C".
    Text<4> calendar() const {
        const auto code = keys.text<4>("Calendario");
        return code.blank() ? Text<4>{"C"} : code;
    }
};

}  // namespace

void lq058(Context& ctx) { MoneyDays{ctx}.run(); }

}  // namespace kavro::vacation
