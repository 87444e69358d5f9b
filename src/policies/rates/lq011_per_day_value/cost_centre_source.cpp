// The source that follows other pay: a rate on a grouping's movements or novelties, stored for each cost centre.

#include <map>
#include <string>

#include "policies/rates/keys.hpp"
#include "policies/rates/lq011_per_day_value/per_day_value.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

// Turns the rows of other concepts in the employee's current payroll period into one stored
// movement for each cost centre. disparacpt settles the rate and the table to read, Triggers adds
// up hours and value by centre, and the closing loop passes each sum to mvtliq through
// glo.w_vlr_liq and glo.w_ccosto. Because the loop assigns those shared registers, what earlier
// sources added up survives only when this source stops before the loop.
KAVRO_KEYS_READ_HERE(lq011);

namespace kavro::rates {
namespace {

struct Share {
    double hours = 0;
    double value = 0;
};
using SharesByCostCentre = std::map<std::string, Share>;

// Where the triggering rows are read from.
struct Origin {
    // Both statements must select the same five columns and take the same seven parameters in the
    // same order, because one query call in shares binds them by position.
    std::string_view statement;
    std::string_view trace_heading;
    // When false, subsidy and total stay 0 in shares and no row's value is raised.
    bool shares_subsidy;
};

constexpr Origin movements{
    "SELECT CONCEPTO, CCOSTO, CANTIDAD, HORAS, VALOR FROM MLQ"
    " WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND TIPO_NOM = ? AND CLASE_NOM = ?"
    " AND CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = ?) ORDER BY CNSMLQ",
    " Dispara mlq Conceptos ", true};

constexpr Origin novelties{
    "SELECT CONCEPTO, CCOSTO, CANTIDAD, HORAS, VALOR FROM NVN"
    " WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND TIPO_NOM = ? AND CLASE_NOM = ?"
    " AND IS_BLANK(OPERACION) AND CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = ?) ORDER BY CNSNVN",
    " Dispara NVN Conceptos ", false};

class Triggers : Routine {
public:
    explicit Triggers(const Routine& owner) : Routine{owner} {}

    // With MnjHrsDispara "Q" the rate comes from the variable numbered by N_Var_Trab, otherwise
    // from VlrHrsDispara. The caller stops on a rate of zero or less.
    double rate() const {
        if (!keys.text<4>("MnjHrsDispara").is("Q")) return keys.number("VlrHrsDispara");
        const int variable = keys.whole("N_Var_Trab");
        trace(" Ver N_Var_Trab ", variable);
        const double value = vosk::leervrbtrb(ctx, variable);
        trace(" Despue de Ver N_Var_Trab ", value);
        return value;
    }

    SharesByCostCentre shares(const Origin& origin, const Text<20>& grouping) const {
        const double subsidy = origin.shares_subsidy ? keys.number("VlrSub") : 0;
        const double total = origin.shares_subsidy ? vosk::o_baselq(ctx, grouping) : 0;
        trace(" Concepto ", tbc.concepto, " VlrSub ", subsidy, " AgrDispara ", grouping, " w_Base_Sal$ ", total);
        const bool every_centre = keys.text<4>("LeeCcosto").is("N");
        const bool own_centre = keys.text<4>("DistCcosto").is("N");

        SharesByCostCentre found;
        for (const auto& [code, centre, quantity, hours, amount] : db.query<Code<4>, Text<20>, double, double, double>(
                 origin.statement, emp.empleado, glo.ano, glo.mes, glo.prd, glo.tipo_nom, glo.clase_nom, grouping)) {
            // Only "N" in LeeCcosto admits every row; any other setting, blank included, keeps
            // just the rows whose centre is marked "E".
            if (!every_centre && !is_marked(centre)) continue;
            // A quantity is the monthly salary at which the hours were worked.
            double value = quantity > 0 ? divide(quantity, tnm.hors_por_mes) * hours : amount;
            // The row takes its part of the subsidy by its weight in the grouping's total, then by
            // its hours over the month. With a subsidy of 200, a value of 1000, a total of 4000
            // and 24 of 240 hours, it adds 200 * 1000 / 4000 / 240 * 24 = 5.
            if (subsidy > 0) value += divide(divide(subsidy * value, total), tnm.hors_por_mes) * hours;

            // With DistCcosto "N" all rows fall under the employee's own centre, so the map ends
            // with one entry. A new entry starts from zeros.
            Share& share = found[std::string{(own_centre ? emp.ccosto : centre).view()}];
            share.hours += hours;
            share.value += value;
            trace(origin.trace_heading, code, " Ccosto ", centre, " Horas ", hours, " Valor ", value, " Total Horas ",
                  share.hours, " Total Valor ", share.value);
        }
        return found;
    }

private:
    bool is_marked(std::string_view centre) const {
        return Text<1>{vosk::o_traedst_dtx(ctx, centre, "Ccosto").ind_ciudad}.is("E");
    }
};

}  // namespace

void PerDayValue::disparacpt() const {
    const auto source = keys.text<4>("DisparaCPT");
    const auto grouping = keys.text<20>("AgrDispara");
    if (source.is("", "N") || grouping.blank()) return;
    const Triggers triggers{*this};
    const double rate = triggers.rate();
    const double divisor = keys.number("DiasDivDispara");
    if (rate <= 0 || divisor <= 0) return;

    glo.w_hrs_liq = 0;
    const auto tpdispara = keys.text<4>("TpDispara");
    trace(" DisparaCPT ", source, " AgrDispara ", grouping, " VlrHrsDispara ", rate, " DiasDivDispara ", divisor,
          " TpDispara ", tpdispara);
    SharesByCostCentre shares;
    if (source.is("S", "Q")) shares = triggers.shares(source.is("S") ? novelties : movements, grouping);
    if (shares.empty()) {
        trace(" No se encontraron Registos para la liquidacion ATENCION ");
        return;
    }

    for (const auto& [centre, share] : shares) {
        // With "F" only the hours count and the divisor is unused: 60 hours of a 240-hour month at
        // a rate of 1000 give 250. Otherwise a value of 90000 with divisor 30 and rate 2 gives
        // 6000.
        glo.w_vlr_liq = (tpdispara.is("F") ? divide(share.hours, tnm.hors_por_mes) : share.value / divisor) * rate;
        trace(" Antes de MvtLiq Dispara Conceptos ", emp.empleado, " Concepto ", tbc.concepto, " Ccosto ", centre,
              " Horas ", share.hours, " Valor ", share.value, " Liquidado ", glo.w_vlr_liq);
        glo.w_ccosto = centre;
        mvtliq();
    }
    // The amounts are already stored by centre, so the register is cleared to keep the last one
    // from being counted again; tabla, which runs next, adds to it from zero.
    glo.w_vlr_liq = 0;
}

}  // namespace kavro::rates
