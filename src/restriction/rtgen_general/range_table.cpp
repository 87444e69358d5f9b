// The "Tabla" methods: a range table, looked up by a number of days, gives the percentage of the value to add.

#include "restriction/rtgen_general/general.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"

namespace kavro::restriction {

// Leaving: by the vacation days after the period.
Verdict General::tabla_avac() {
    // Not const, because the "CP" rule below may swap in another table before the lookup.
    Text<20> table = keys.text<20>("Rt:TablaIAvac");
    const Text<4> tpfecha = keys.text<4>("Rt:TpFecha");
    // A departure after the period's end moves the starting point: the days are then counted from
    // the departure, not from f_final.
    const Day period_end = std::max(glo.f_final, glo.f_sal_r);
    trace(" POR Tabla_Avac Rt:TablaIAvac ", table, " Rt:TpFecha ", tpfecha, " LOC:GLO_F_Final ", period_end,
          " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Reg_R ", glo.f_reg_r);

    // No days means that nothing is added, yet the concept stands: the verdict is paid with the
    // value untouched.
    const std::optional<int> days = days_by_date_rule(tpfecha, period_end);
    if (!days) return Verdict::paid;
    // Under "CP", a concept that o_conper denies is looked up in Rt:TablaCAvac instead. If that
    // key is blank the value stays as it is; there is no falling back to the first table.
    if (tpfecha.is("CP") && !vosk::o_conper(ctx, n_con_per_)) {
        table = keys.text<20>("Rt:TablaCAvac");
        trace(" Rt:TablaCAvac ", table);
    }
    return table.blank() ? Verdict::paid : traced_tabla(table, *days);
}

// None when the return comes too soon for anything to be advanced.
std::optional<int> General::days_by_date_rule(const Text<4>& tpfecha, Day period_end) const {
    // A return on f_f itself still counts as within the month.
    const bool returns_in_month = glo.f_reg_r <= glo.f_f;
    // "MS" counts from f_f and is settled here, so neither period_end nor the returns_in_period
    // test below touches it.
    if (tpfecha.is("MS")) return returns_in_month ? std::nullopt : std::optional{glo.f_reg_r - glo.f_f};
    if (call_.returns_in_period() || (tpfecha.is("CP") && returns_in_month)) return std::nullopt;

    // With the period ending on 30 June and a return on 6 July this gives 6, which includes the
    // day of return.
    const int days = glo.f_reg_r - period_end;
    if (tpfecha.is("CP")) trace(" DiasVac$ ", days - 1);
    // "CP" and "F" leave out the day of return, so the 6 above becomes 5, and they skip the day-31
    // rule that the remaining rules go through.
    if (tpfecha.is("CP", "F")) return days - 1;
    trace(" ELSE -- DiasVac$ ", days);
    return days - quitardia31({period_end, glo.f_reg_r});
}

// Returning: by the days worked from the return on.
Verdict General::tabla_rvac() {
    const Text<20> table = keys.text<20>("Rt:TablaIRvac");
    if (table.blank()) return Verdict::paid;
    // The vacation rows are searched only when the setting is "I". Unpaid here keeps the return
    // from paying again what an earlier period advanced.
    if (Text<4>{leervsv(ctx, "Liq:VerificaVac")}.is("I") && revisaperiodovac()) return Verdict::unpaid;
    // The guard spares the o_conper call, whose result serves nothing but the trace.
    if (tracing()) {
        trace(" Rt:TablaIRvac ", table, " Rt:TpFecha ", keys.text<4>("Rt:TpFecha"), " o_ConPer(TBC:N_Con_Per) ",
              vosk::o_conper(ctx, n_con_per_));
    }

    // Both ends count: a return on the 21st in a period that ends on the 30th gives 10 days.
    const int days = glo.f_final - glo.f_reg_r + 1 - quitardia31({glo.f_reg_r, glo.f_final});
    trace(" DiasVac$ ", days);
    return traced_tabla(table, days);
}

// Both directions pass through here, so the verdict is traced once the table has been applied.
Verdict General::traced_tabla(std::string_view table, int days) {
    const Verdict verdict = tabla(table, days);
    trace(" LOC:W_VAC ", call_.loc_w_vac(), " GLO:REGQVAC ", call_.regqvac(), " VerNov# ", verdict);
    return verdict;
}

// Days that no row holds are not paid at all.
Verdict General::tabla(std::string_view table, int days) {
    trace(" Inicia Tabla GLO:w_Vlr_Liq ", glo.w_vlr_liq, " Rt:Tabla ", table, " DiasVac$ ", days, " GLO:F_Sal_R ",
          glo.f_sal_r, " GLO:F_Reg_R ", glo.f_reg_r);
    const TimRow* range = vosk::o_tabimp(ctx, table, days);
    // A table without a fitting row drops the concept, whereas a blank table name, tested by the
    // callers, keeps it unchanged.
    if (range == nullptr) return Verdict::unpaid;

    const double instalments = range->var_imp_01 / 100;
    const Text<4> calcint = keys.text<4>("Rt:CalcInt");
    if (calcint.blank()) {
        // A row of 50 on a w_vlr_liq of 200000 makes w_vlr_pro 100000, which is added to the value
        // and does not replace it.
        glo.w_vlr_pro = round_to(instalments * glo.w_vlr_liq, 1);
        call_.add_to_value(glo.w_vlr_pro);
    } else {
        // With Rt:CalcInt filled in, the fraction goes over unrounded and w_vlr_pro is not set
        // here.
        calcular_int(calcint, instalments);
    }
    trace(" fin tabla GLO:w_Vlr_Liq ", glo.w_vlr_liq, " TIM:Var_Imp_01 ", range->var_imp_01, " Rt:CalcInt ", calcint);
    return Verdict::paid;
}

// The days of a span that the company's day-31 rule does not count.
int General::quitardia31(Span span) const { return glo.vac31 == "1" ? thirty_firsts(span) : 0; }

// Whether the period that paid the vacation has already advanced the concept for this one.
bool General::revisaperiodovac() const {
    const VacRow* first = nullptr;
    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        // Only a row with exactly the current departure and return dates qualifies. The state is
        // compared as text, so "2" and whatever sorts after it pass.
        if (row.f_sal_r != glo.f_sal_r || row.f_reg_r != glo.f_reg_r || row.indper != "1" || row.estado < "2") continue;
        // The lowest year, then the lowest cns, wins, whatever order the rows come in.
        if (first == nullptr || std::pair{row.ano, row.cns} < std::pair{first->ano, first->cns}) first = &row;
    }
    const std::string search = tracing() ? joined("VAC ", emp.empleado, " DEL ", glo.f_sal_r, " AL ", glo.f_reg_r) : "";
    trace(" EN revisaperiodovac ", search, "    LOC:FORMATF  ", leervsv(ctx, "Sys:FormatFecha", "@D12"));
    // Without a matching vacation nothing counts as advanced, so tabla_rvac goes on to its own
    // table.
    if (first == nullptr) {
        trace(" El Select ", search,
              " NO ARROJA NINGUNA INFORMACION, por lo tanto no se pudo determinar que paso en la Salida ",
              " Por favor, verificar el registro de Vaciones , poniendo mucha atencion al Indicador del Periodo "
              "(INDPER)");
        return false;
    }
    trace(" LOC:PERIODON ", glo.ano, glo.mes, glo.prd, " LOC:PERIODO ", first->anop, first->mesp, first->prdp);
    const bool paid_in_this_period = first->anop == glo.ano && first->mesp == glo.mes && first->prdp == glo.prd;
    // A vacation paid in the current period cannot have been advanced by an earlier one; the
    // leaving table is consulted only for a different period.
    return !paid_in_this_period && leerprdant(*first);
}

// It has, when the leaving table gave a whole value for the days after that period.
bool General::leerprdant(const VacRow& vacation) const {
    const CprRow* paying = vosk::find_period(ctx, vacation.anop, vacation.mesp, vacation.prdp);
    // Without the paying period there is no end date to count from, so the answer is that nothing
    // was advanced.
    if (paying == nullptr) return false;
    // Both ends count here: from 30 June to 6 July is 7 days.
    const int all_days = glo.f_reg_r - paying->f_fin + 1;
    // An absence longer than the payroll type's period is ruled out before the table is read.
    if (all_days > tnm.dias_p) return false;

    const Text<20> table = keys.text<20>("Rt:TablaIAvac");
    const int days = all_days - quitardia31({paying->f_fin, glo.f_reg_r});
    const TimRow* range = vosk::o_tabimp(ctx, table, days);
    // A missing row counts as 0 percent, hence as not advanced.
    const double percentage = range != nullptr ? range->var_imp_01 : 0;
    // At 100 or more the return pays nothing; a row of 50 answers false, and the return table then
    // applies.
    const bool advanced = percentage >= 100;
    trace(" EN LEERPRDANT GLO:F_Reg_R ", glo.f_reg_r, " cprffin$ ", paying->f_fin, " DIASREST# ", all_days - days,
          " DiasAVac$ ", days, " w_TImp# ", range != nullptr, " TIM:Var_Imp_01 ", percentage);
    trace(" Despues de Anterior Rt:TablaAvac ", table, " DiasAVac$ ", days, " CPR:F_FIN ", paying->f_fin, " w_TImp# ",
          range != nullptr, " Timvar$ ", percentage / 100, " VerNov# ", paid_if(!advanced));
    return advanced;
}

}  // namespace kavro::restriction
