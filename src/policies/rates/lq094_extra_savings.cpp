// LQ094: savings, one novelty row for each account, and the percentage of the salary that the company adds to them.

#include <algorithm>

#include "policies/common/novelty_rows.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/other_concept.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(lq094);

namespace kavro::rates {
namespace {

// What one novelty row comes to, for one period.
struct Saving {
    double own = 0;
    double additional = 0;
    bool posts_additional = true;  // whether the addition may be a movement; it may always be a variable
};

class ExtraSavings final : public Policy {
public:
    using Policy::Policy;

    void run() {
        glo.w_hrs_basa = glo.w_hrs_basd = 0;
        if (!passes_conditioner({.filter = VacationFilter::short_form})) return;
        for (const NoveltyRow& row : novelty_rows(ctx)) {
            make_current(ctx, row);
            valoriza(calculaahe());
        }
    }

    // The storing step, with this policy's trace line.
    void mvtliq() const {
        if (!passes_restriction()) return;
        trace(" Concepto ", tbc.concepto, " Ahorro ", tbn.n_prestamo, " Valor ", glo.w_vlr_liq);
        vosk::o_mvtliq(ctx);
    }

private:
    Saving calculaahe() const {
        const auto variant = keys.text<1>("TipCalcAbono");
        if (variant.is("", "N")) return from_account();
        if (variant.is("T")) return from_table();
        if (variant.is("R")) return from_remainder();
        return {};
    }

    // Unless it is computed, the addition matches the saving.
    Saving from_account() const {
        const auto wanted = keys.text<1>("CalAporteAdc");
        Saving saving{reported(), reported(), wanted == "S"};
        if (!wanted.blank() && keys.text<1>("AbonoCalc").is("S")) {
            saving.additional = of_salary(std::min(calculaadc(), keys.number("PrcMax")));
        }
        return saving;
    }

    Saving from_table() const {
        const auto table = keys.text<2>("TablaImp");
        const double saved = table.blank() ? 0 : account_percentage();
        const TimRow* range = saved > 0 ? vosk::o_tabimp(ctx, table, saved) : nullptr;
        if (range == nullptr) return {};

        const double percent = range->var_imp_01 / 100;
        glo.prcrestan = std::max(0, whole(keys.number("PrcMax") - percent));  // for a later concept of variant "R"
        return {reported(), of_salary(percent)};
    }

    Saving from_remainder() const {
        const double remainder = glo.prcrestan;
        return {reported(), of_salary(std::min({calculaadc(), keys.number("PrcMax"), remainder}))};
    }

    // With a salary in another currency the row may give a percentage, in hundredths.
    double reported() const {
        return keys.text<1>("PorOtrMnd").is("S") && glo.otramnd != 0 ? of_salary(tbn.valor / 100) : tbn.valor;
    }

    double of_salary(double percent) const { return glo.w_salh_act * (tnm.hrs_dia * tnm.dias_p) * percent / 100; }

    // The percentage of his salary that the employee saves in the row's account; 0 without one. Two employees' banks
    // may number their accounts alike, so his own account of that number comes first.
    double account_percentage() const {
        if (tbn.n_prestamo.blank()) return 0;
        return db.value<double>(
                   "SELECT VR_CUOTA FROM AHE WHERE N_AHORRO = ?"
                   " ORDER BY CASE WHEN EMPLEADO = ? THEN 0 ELSE 1 END, EMPLEADO, F_DEPOSITO",
                   tbn.n_prestamo, emp.empleado)
             / 100;
    }

    // The company's percentage for the account's: half of it, unless the keys say otherwise.
    double calculaadc() const {
        const double saved = std::max(0.0, account_percentage());
        const double factor = positive_or(keys.number("FactorCal") / 100, 2);
        const auto operation = keys.text<1>("Operacion");
        if (operation.is("", "D")) return saved / factor;
        return operation.is("M") ? saved * factor : 0;
    }

    double proyectaahe(double of_period) const {
        if (!keys.text<1>("TipAbono").is("M")) return of_period;
        return divide(of_period, tnm.hrs_dia * tnm.dias_p) * tnm.hors_por_mes;
    }

    void valoriza(const Saving& saving) const {
        glo.w_vlr_liq = proyectaahe(saving.own);
        if (glo.w_vlr_liq > 0) mvtliq();

        const auto cptadic = keys.text<4>("CptAdic");
        const auto destination = keys.text<2>("GenCalcAd");
        if (cptadic.blank() || saving.additional <= 0) return;
        if (destination.is("LQ") && saving.posts_additional) verliq(*this, cptadic, proyectaahe(saving.additional));
        if (destination.is("VE")) buscavarevm(cptadic, round_to(proyectaahe(saving.additional), 1));
    }

    // Leaves the addition in an employee variable named after both concepts and the period, for other programs.
    void buscavarevm(const Text<4>& cptadic, double amount) const {
        const Text<20> name = joined(tbc.concepto, cptadic, glo.ano, glo.mes, glo.prd);
        const auto type = keys.text<1>("TipoVarAbono");
        if (!db.first<VepRow>("WHERE VARIABLE_ = ?", name)) {
            const char* type_name = type.is("", "A") ? "Alfanumerica" : type.is("N") ? "Numerica" : "";
            db.insert(VepRow{.variable_ = name,
                             .tp_variable = type_name,
                             .descripcion = joined("Adicional del concepto ", tbc.concepto)});
        }

        const Text<255> text = type.is("N") ? grouped_text(amount) : number_text(amount);
        if (db.execute("UPDATE EMV SET DATO = ? WHERE EMPLEADO = ? AND VARIABLE_ = ?", text, emp.empleado, name) == 0) {
            db.insert(EmvRow{.empleado = emp.empleado, .variable_ = name, .dato = text});
        }
        forget_rows<EmvRow>(ctx);
    }
};

}  // namespace

void lq094(Context& ctx) { ExtraSavings{ctx}.run(); }

}  // namespace kavro::rates
