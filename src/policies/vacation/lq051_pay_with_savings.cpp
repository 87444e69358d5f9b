// LQ051: a vacation at the current salary plus an hourly average, and with it the employee's savings fund.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/savings_refund.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/vacation.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq051);

namespace kavro::vacation {
namespace {

class PayWithSavings final : public Policy {
public:
    using Policy::Policy;

    void run() {
        const bool reported = start_from_novelties();
        trace("Novedades Rep.", reported);
        const bool computed = !reported && liquidar();
        if (glo.w_vlr_liq > 0) mvtliq();
        if (computed) fondoahorro();
    }

private:
    // How the vacation is paid. The numbers show in traces.
    enum class Paid { no = 0, in_time = 1, in_money = 2 };

    struct Due {
        Paid paid = Paid::no;
        double hours = 0;
    };

    // True when there was a vacation to pay.
    bool liquidar() {
        trace("TBC:Pm1Ps2 ", keys.text<1>("Pm1Ps2"), " Indica dinero ", glo.ind_dinero, " Vac ", glo.w_vac);
        const Due due = ver_vac();
        trace(" Seguir# ", due.paid, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Sal_R ", glo.f_sal_r, " nom:calendario ",
              nom.calendario);
        if (due.paid == Paid::no || !is_for_his_union()) return false;

        glo.w_prima_v = 1;
        glo.w_hrs_liq = due.hours;
        trace(" Horas liq ", due.hours, " seguir# ", due.paid, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Sal_R ",
              glo.f_sal_r);
        glo.w_vlr_liq += due.hours * hourly_rate(due.paid) * vosk::o_factor(ctx);
        trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq, " Fndv# ", 1);
        return true;
    }

    // The hours of all the segments. The dates and the days in money stay those of the last one.
    Due ver_vac() {
        Due due;
        if (glo.w_vac != VacationState::several) {
            add_segment(due, glo.ind_dinero);
            return due;
        }
        for (const VacationSegment& segment : SegmentWalk{ctx}) {
            glo.dias_din = segment.vac.dias_din;
            add_segment(due, segment.vac.ind_dinero);
        }
        return due;
    }

    // A concept pays either the days in money or the time, never both.
    void add_segment(Due& due, const Text<1>& ind_dinero) const {
        if (keys.text<1>("Pm1Ps2") == "D") {
            if (ind_dinero == "1") due = {Paid::in_money, due.hours + glo.dias_din * tnm.hrs_dia};
        } else if (glo.w_vac == VacationState::leaves) {
            trace(" VERVACACIONES GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Sal_R ", glo.f_sal_r);
            due = {Paid::in_time, due.hours + (glo.f_reg_r - glo.f_sal_r + febrero()) * tnm.hrs_dia};
        }
    }

    // The days that February lacks, paid only by a period that ends in February.
    int febrero() const {
        const auto mnjfeb = keys.text<4>("MnjFeb");
        trace(" ANTES DE FEBRERO MnjFeb ", mnjfeb);
        if (!mnjfeb.is("S") || glo.f_final.month() != 2 || !nom.calendario.is("C")) return 0;

        const int days = february_days(days_away(glo.f_sal_r, glo.f_reg_r), glo.f_final.year());
        trace("-- Rutina Febrero FechaFeb$ ", glo.f_final.last_of_month(), " FECHA SALIDA ", glo.f_sal_r,
              " FECHA REGRESO ", glo.f_reg_r);
        trace(" sumdia# ", days);
        return days;
    }

    bool is_for_his_union() const {
        const auto rule = keys.text<1>("Pm1Ps1");
        const auto relation = keys.by_union_relation().text<20>("Rel_Sindical");
        trace(" TBC:Pm1Ps1 ", rule, " CRS:REL_SINDICAL ", relation, " EMP:REL_SINDICAL ", emp.rel_sindical);
        return rule != "R" || relation == emp.rel_sindical;
    }

    // An integral salary gets its prestational factor in place of the average.
    double hourly_rate(Paid paid) const {
        if (!has_integral_salary(ctx)) return glo.w_salh_act + hourly_average(paid);
        return keys.text<1>("SinFacPres") == "S" ? glo.w_salh_act : glo.w_salh_act * (1 + emp.fact_prest / 100);
    }

    double hourly_average(Paid paid) const {
        const bool up_to_last_period = paid == Paid::in_money || keys.text<1>("Pm1Ps3") == "P";
        const Day end = up_to_last_period ? glo.f_inicial - 1 : glo.f_sal_r;
        const int days = rounded_key(keys, "Vlr_1");
        const Day start = std::max(end - days, emp.f_antiguedad);
        return divide(vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), start, end), days * tnm.hrs_dia);
    }

    // Refund and interest both go through the vacation concept's restriction.
    void fondoahorro() {
        const auto savings_concept = keys.text<4>("Campo_1");
        const auto interest_concept = keys.text<4>("Campo_2");
        if (savings_concept.blank()) return;
        const auto fund = fund_to_refund(ctx, savings_concept, "Devolucion del Fondo viene Reportada");
        if (!fund) return;

        prepare_refund(ctx, *fund);
        mvtliq();
        if (prepare_interest(ctx, *fund, interest_concept, Calendar::commercial)) mvtliq();
    }
};

}  // namespace

void lq051(Context& ctx) { PayWithSavings{ctx}.run(); }

}  // namespace kavro::vacation
