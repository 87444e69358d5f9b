// LQ031: the concept's value spread over the days of the period, and paid for those that the employee had.
// Mode "X" takes the value as that of one day, and mode "V" pays a variable amount instead.

#include <algorithm>

#include "policies/common/worker_grouping.hpp"
#include "policies/novelty/keys.hpp"
#include "policies/novelty/rest_days.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq031);

namespace kavro::novelty {
namespace {

class ValuePerDay final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", keys.raw("Npag"));
            return;
        }
        if (!passes_conditioner({.filter = VacationFilter::short_form})) return;
        trace(" TBC:Pm1Ps1 ", mode_, " N_Var_Per ", n_var_per_, " TpOrdinario ", keys.raw("TpOrdinario"));
        if (mode_.is("V")) {
            porvariable();
        } else if (tomaragr()) {
            poragrupa();
        }
    }

    // The worker grouping lists who is paid or, in mode "X", who is not.
    bool tomaragr() const {
        if (mode_.is("X")) return !in_worker_grouping(ctx);
        if (tbc.agrup_trab.blank()) trace_always("Indique agrupacion de empleados ", tbc.concepto, " No liquidado");
        return in_worker_grouping(ctx);
    }

    void poragrupa() {
        trace(" GLO:N_Nvn ", glo.n_nvn(), " GLO:w_vlr_liq ", glo.w_vlr_liq);
        // Time off is looked for only when the employee has novelties, and the days before hire replace the absences.
        const bool has_novelties = glo.n_nvn() > 0;
        int absence = has_novelties ? vosk::o_bscaus(ctx) : 0;
        const int incapacity = has_novelties ? incapacity_days() : 0;
        trace(" wDiaAus# ", absence, " wDiaInc# ", incapacity, " VSY:Clase_Dia ", vsy.clase_dia, " loc:ptipDia ",
              keys.raw("TiposdeDias"));
        if (emp.f_ingreso > glo.f_inicial) {
            absence = emp.f_ingreso - glo.f_inicial;
            trace(" EMP:F_Ingreso ", emp.f_ingreso, " GLO:F_Inicial ", glo.f_inicial);
        }
        const int vacation = days_on_vacation();

        const int days = hallarord();
        const double daily_value = mode_ == "X" ? tbc.valor : divide(tbc.valor, days);
        const int never_paid = mode_.is("X") ? 1 : 0;
        glo.w_vlr_liq += daily_value * (days - absence - incapacity - vacation - never_paid);
        trace(" GLO:w_vlr_liq ", glo.w_vlr_liq, " VS$ ", daily_value, " wTtlDia# ", days, " wDiaAus# ", absence,
              " wDiaInc# ", incapacity, " wDiaVac# ", vacation, " RstDia# ", never_paid, " TBC:Valor ", tbc.valor);
    }

    int incapacity_days() const {
        auto types = keys.text<12>("TiposdeDias");
        if (types.blank()) types = vsy.clase_dia;
        int days = 0;
        for_each_day_type(types, [&](auto type) { days += vosk::o_rstinc(ctx, glo.f_inicial, glo.f_final, type); });
        return days;
    }

    int days_on_vacation() const {
        const Span period{glo.f_inicial, glo.f_final};
        const auto types = keys.text<12>("ResVacTipDias");
        if (types.blank()) return vacation_days_in(ctx, period, vsy.clase_dia);
        int days = 0;
        for_each_day_type(types, [&](auto type) {
            const int of_type = vacation_days_in(ctx, period, type);
            days += of_type;
            trace(" Dias Vacaciones por tipo  ", of_type, " tipo de dia ", type, " Dias Vacaciones Totales ", days);
        });
        return days;
    }

    // The days of the period: the payroll type's, a period variable's, or the ordinary ones on the calendar.
    int hallarord() const {
        const auto kind = keys.text<12>("TpOrdinario");
        if (kind.is("P")) return whole(tnm.dias_p);
        if (kind.is("V")) return positive_or(buscardiasebvar(), whole(tnm.dias_p));
        return normales(*this, {glo.f_inicial, glo.f_final});
    }

    int buscardiasebvar() const {
        const int days = vosk::leervrbprd(ctx, n_var_per_);
        trace(" N_Var_Per ", n_var_per_, " wTtlDia# ", days);
        return days;
    }

    void porvariable() {
        const auto kind = keys.text<10>("TipoAjuste");
        trace(" TipoAjuste ", kind);
        glo.w_vlr_liq += kind.is("A") ? buscaracum() : daily_basic() * buscardiasebvar();
    }

    // What a grouping paid in the month before, up to its 30th.
    double buscaracum() const {
        const Day last = glo.f_inicial.first_of_month() - 1;
        const Day first = last.first_of_month();
        const double total = vosk::o_salpro(ctx, keys.text<10>("AgrupAjuste"), first, std::min(last, first + 29));
        trace(" w_VlrAgr$ ", total);
        return total;
    }

    double daily_basic() const {
        const auto kind = keys.text<10>("TipoSal");
        const auto grouping = keys.text<10>("AgrupBasico");
        double daily = glo.w_salh_act * tnm.hrs_dia;
        if (!kind.is("B")) {
            const double base = vosk::o_baselq(ctx, grouping);
            trace(" Baselq$ ", base);
            daily = divide(base, tnm.dias_p);
        }
        trace(" VS$ ", daily, " TipoSal ", kind, " AgrupBasico ", grouping);
        return daily;
    }

    Text<1> mode_ = keys.text<1>("Pm1Ps1");
    int n_var_per_ = keys.whole("N_Var_Per");  // the period variable that gives the days
};

}  // namespace

void lq031(Context& ctx) { ValuePerDay{ctx}.run(); }

}  // namespace kavro::novelty
