// LQ016: a value attached to the worker. TipVar says where it comes from, and FormaPago how it becomes an amount.

#include <algorithm>

#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

// Pays a concept as source value times form of payment. After the conditioner and the stop key,
// liquidar asks worker_value for a raw number and, when it is above 0, has amount turn it into
// money that is added to the result register. Several forms share verprop, which weighs paid hours
// against full hours; the savings fund form also needs a range table and a maximum. A source or
// form that finds nothing gives 0, so the register stays as it was.
KAVRO_KEYS_READ_HERE(lq016);

namespace kavro::rates {
namespace {

// The hours paid, out of those that the value stands for.
struct Proportion {
    // Both start at 1, so a proportion that no key changes returns the value as it is.
    double paid_hours = 1;
    double full_hours = 1;

    // A value of 2400 for 240 full hours, with 80 paid, gives 800.
    double of(double value) const { return divide(value, full_hours) * paid_hours; }
};

class WorkerValue final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!passes_conditioner()) return;
        if (npag()) {
            trace(" Concepto no Liquidado  por ", "S");
            return;
        }
        if (const double value = worker_value(); value > 0) glo.w_vlr_liq += amount(value);
    }

    double worker_value() const {
        const auto source = keys.text<1>("TipVar");
        if (source.is("V")) {
            const auto name = keys.text<25>("EMVvariable");
            return name.blank() ? 0 : to_number(vosk::o_varemp(ctx, name));
        }
        // VarFijo is in hundredths: 400 means 4, which forms "S" and "FMI" then read as 4 percent.
        if (source.is("F")) return keys.number("VarFijo") / 100;
        if (source.is("B")) return bank_tariff();
        if (source.is("M")) return merit_premium();
        return variable("N_Var_Trab");
    }

    double variable(Key number) const { return vosk::leervrbtrb(ctx, keys.whole(number)); }

    // That of the employee's second account, by the month ("M") or the period ("P"); else of an account of his branch.
    double bank_tariff() const {
        const auto account = keys.text<20>("CtaBcoG");
        // Other than "M" or "P", the key itself is the account number to look up.
        if (!account.is("M", "P")) return tariff_of(emp.banco, emp.sucursal, account);
        const double tariff = tariff_of(emp.banco_g, emp.sucursal_g, emp.cta_bco_g);
        // A monthly tariff of 1000, with 15 days of 8 hours in a month of 240, gives 500.
        return account.is("P") ? tariff : divide(tnm.hrs_dia * tnm.dias_p * tariff, tnm.hors_por_mes);
    }

    double tariff_of(std::string_view bank, std::string_view branch, std::string_view account) const {
        const BctRow* found = find_row(all_rows<BctRow>(ctx), [&](const BctRow& row) {
            return row.cta_bco == account && row.banco == bank && row.sucursal == branch;
        });
        return found != nullptr ? found->tarifa : 0;
    }

    // For title, training and experience.
    double merit_premium() const {
        const auto weighted = [this](Key number, Key percent, Key divisor) {
            // A variable of 40 at 50 percent with divisor 10 adds 2. A divisor that is not
            // positive counts as 1.
            return variable(number) * (keys.number(percent) / 100) / positive_or(keys.number(divisor), 1);
        };
        return variable("titulo") + weighted("Capacitacion", "PorcCapacitacion", "topeCapacitacion")
             + weighted("Experiencia", "Porcexperiencia", "topeexperiencia");
    }

    double amount(double value) const {
        const auto formapago = keys.text<4>("FormaPago");
        if (formapago.is("P")) return verprop().of(value);
        if (formapago.is("FMI")) return verfmi(value / 100);
        if (formapago.is("E")) return for_dependants(value);
        // Only the paid hours count here, not the full hours. Without AgrupPaga they stay 1,
        // unless TipoProp is "V".
        if (formapago.is("S")) return glo.w_salh_act * topes(value / 100) * verprop().paid_hours;
        return value;
    }

    // TipoProp "A" also stores the paid hours with the movement.
    Proportion verprop() const {
        const auto tipoprop = keys.text<1>("TipoProp");
        const double factor = vosk::o_factor(ctx);
        // Full hours stay 1, so the value is taken per hour and multiplied by the month's hours;
        // AgrupPaga is not read.
        if (tipoprop.is("V")) return {.paid_hours = tnm.hors_por_mes * factor};

        Proportion proportion;
        if (tipoprop.is("P")) {
            proportion.full_hours = tnm.hrs_dia * tnm.dias_p * factor;
        } else if (tipoprop.is("D")) {
            proportion.full_hours = positive_or(keys.number("Divisor"), 1);
        } else if (!tipoprop.is("A")) {
            proportion.full_hours = tnm.hors_por_mes * factor;
        }
        if (const auto grouping = keys.grouping("AgrupPaga"); !grouping.blank()) {
            proportion.paid_hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
            // This writes a shared register, so calling verprop has an effect beyond its result.
            if (tipoprop.is("A")) glo.w_hrs_liq = proportion.paid_hours;
        }
        return proportion;
    }

    // A daily value for each person in his charge. A worker variable marks an employee who is himself one of them.
    double for_dependants(double daily) const {
        // With 3 persons and the variable set, 2 are paid: 10 a day over 15 days makes 300 before
        // the proportion.
        const int persons = emp.p_cargo - (whole(variable("N_Var_Trab")) != 0 ? 1 : 0);
        return persons > 0 ? verprop().of(daily * tnm.dias_p * persons) : 0;
    }

    double topes(double rate) const {
        const double highest = keys.number("TopeMax") / 100;
        // The minimum goes first, so the maximum wins if they conflict. A TopeMax of 0 sets no
        // limit; with 5, a rate of 0.08 becomes 0.05.
        rate = std::max(rate, keys.number("TopeMin") / 100);
        return highest > 0 ? std::min(rate, highest) : rate;
    }

    // The contribution to the savings fund, for a salary in a range for which the company has a maximum.
    double verfmi(double rate) const {
        const auto table = keys.text<2>("ClaseTImp");
        const double minimum_wage = vosk::leervrbsys(ctx, keys.whole("NVarMinimo"));
        if (table.blank() || minimum_wage <= 0) return 0;
        // The table is searched by salary counted in minimum wages, not in money.
        const double wages = glo.w_salh_act * tnm.hors_por_mes * vosk::o_factor(ctx) / minimum_wage;
        const TimRow* range = wages > 0 ? vosk::o_tabimp(ctx, table, wages) : nullptr;
        if (range == nullptr) return 0;

        const double hours = verprop().paid_hours;
        const double contribution = glo.w_salh_act * rate * hours;
        const int maximum_variable = keys.whole("NVarTopFMI");
        // A positive NVarTopFMI replaces the range's own maximum, even when that variable holds 0,
        // and then nothing is paid.
        const double maximum = maximum_variable > 0 ? vosk::leervrbsys(ctx, maximum_variable) : range->var_imp_02;
        if (maximum <= 0) return 0;

        // The legal and voluntary split serves only the trace; the whole contribution is returned,
        // and the maximum does not reduce it.
        if (tracing()) {
            const double legal = positive_or(keys.whole("AptLegVol"), 2)
                               * std::min(divide(maximum * hours, tnm.hors_por_mes), contribution / 100);
            trace(" FMI Base ", wages, " Tope Empresa ", maximum, " Legal ", legal, " Voluntario ",
                  contribution - legal);
        }
        return contribution;
    }
};

}  // namespace

void lq016(Context& ctx) { WorkerValue{ctx}.run(); }

}  // namespace kavro::rates
