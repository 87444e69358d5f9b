// LQ055: the vacation bonus of an association's members. It is a fixed value by the days taken, or days of the
// seniority table at the salary of an agreed year. No vacation restriction applies to it.

#include "policies/common/integral_salary.hpp"
#include "policies/policy.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/seniority_row.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/storing.hpp"

// Pays by one of two routes, chosen in liquidar by Tipo_Sal. "F" prorates VlrFijo by the days and
// overwrites glo.w_vlr_liq, while the other types add days of the seniority table at a past
// salary. The second route is a chain in which the membership gives the year, the year gives the
// salary and the table gives the days. A link that yields nothing ends it before glo.w_vlr_liq or
// glo.w_hrs_liq is touched.
KAVRO_KEYS_READ_HERE(lq055);

namespace kavro::vacation {
namespace {

class AssociationBonus final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (npag()) {
            trace(" Concepto no Liquidado ", tbc.concepto, "  por Npag ", "S");
            return;
        }
        const auto type = keys.text<4>("Tipo_Sal");
        trace(" INICIA Concepto ", tbc.concepto, "  Tipo_Sal ", type, " glo:DIAS_VR ", glo.dias_vr, " glo:Dias_Vac ",
              glo.dias_vac);
        // The fixed value is paid to integral salaries too. The other route excludes them, and it
        // also needs a nonzero glo.w_prima_v unless Pm1Ps3 is "D".
        if (type.is("F")) {
            valorfijo();
        } else if (!has_integral_salary(ctx) && (glo.w_prima_v != 0 || keys.text<1>("Pm1Ps3") == "D")) {
            primavacacione();
        }
    }

    void store() override { vosk::o_mvtliq(ctx); }

    // It replaces an informed value.
    void valorfijo() {
        const double value = keys.number("VlrFijo");
        // With a value of 300 and 5 of 15 days, 100 is paid. If either count is not positive, the
        // amount already in glo.w_vlr_liq stays and there is no division by zero.
        if (glo.dias_vr > 0 && glo.dias_vac > 0) glo.w_vlr_liq = value * glo.dias_vr / glo.dias_vac;
        trace(" Por ValorFijo concepto  ", tbc.concepto, "   W_vlr$ ", value, " glo:DIAS_VR ", glo.dias_vr,
              " glo:Dias_Vac ", glo.dias_vac, " glo:W_VLR_LIQ ", glo.w_vlr_liq);
    }

    void primavacacione() {
        const bool of_the_union = keys.text<2>("Rel_sindical") == emp.rel_sindical;
        const Text<2> table = of_the_union ? keys.text<2>("Campo_1") : keys.text<2>("Campo_2");
        trace(" Concepto ", tbc.concepto, "  Antes de Asociacion empleado ", emp.empleado, " TBC:ASOCIACION ",
              tbc.asociacion, " glo:clase_antg ", table, " glo:W_PRIMA_V ", glo.w_prima_v);
        // Has to come before the first read of ase.vr_fijo, which decides whether there is a bonus
        // and which year's salary it uses.
        find_membership();
        if (ase.vr_fijo <= 0) return;

        // Dias_Antg is kept in hundredths, so 36000 means 360 days.
        const double days_per_year = keys.number("Dias_Antg") / 100;
        if (days_per_year <= 0) {
            trace_always(" Dias por Ano (Dias_Antg) no definidos Concepto ", tbc.concepto);
            return;
        }
        // The membership's "fixed value" is the year whose salary counts.
        const int year = whole(round_to(ase.vr_fijo, 1));
        trace(emp.empleado, "  Antes de Salario ", " ASE:VR_FIJO ", ase.vr_fijo, " glo:clase_antg ", table);
        const double salary = busc_sal(year);
        if (salary <= 0) {
            trace_always(" SALARIO NO ENCONTRADO EMP:EMPLEADO ", emp.empleado, " AñO ", year);
            return;
        }
        const TagRow* row = seniority_row(ctx, table, {emp.f_antiguedad, glo.f_final}, whole(days_per_year));
        if (row == nullptr) return;

        // The salary of a month becomes that of a day. With a salary of 3000, dias_p 30, 12 days
        // in the table and 8 hours a day, 100 x 12 = 1200 is added and the hours become 96.
        const double daily = divide(salary, tnm.dias_p);
        glo.w_vlr_liq += daily * row->var_antg_01;
        glo.w_hrs_liq = row->var_antg_01 * tnm.hrs_dia;
        trace(" Por PrimaVacacione concepto  ", tbc.concepto, "   sal$ ", daily, " glo:DIAS_VR ", glo.dias_vr,
              " TAG:VAR_ANTG_01 ", row->var_antg_01, " glo:W_VLR_LIQ ", glo.w_vlr_liq, " glo:w_hrs_liq ",
              glo.w_hrs_liq);
    }

    void find_membership() {
        const AseRow* row = find_row(rows_of<AseRow>(ctx), [&](const AseRow& membership) {
            return membership.concepto == tbc.concepto && membership.asociacion == tbc.asociacion;
        });
        // A blank row replaces the previous one when nothing matches, so the year of another
        // membership cannot linger in ase.
        ase = row != nullptr ? *row : AseRow{};
    }

    // The last salary that began in a year. A year without a change has none.
    double busc_sal(int year) const {
        double salary = 0;
        // There is no early exit, because a later row of the same year must overwrite an earlier
        // one. The result is therefore the last raise only while the rows come in date order. Zero
        // tells the caller that none was found.
        for (const HslRow& row : rows_of<HslRow>(ctx)) {
            if (row.f_aumento.year() == year) salary = row.salario;
        }
        return salary;
    }
};

}  // namespace

void lq055(Context& ctx) { AssociationBonus{ctx}.run(); }

}  // namespace kavro::vacation
