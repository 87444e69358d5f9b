// LQ085: a factor or percentage of a base that the concept chooses. The movement carries both.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/common/minimum_wage_cap.hpp"
#include "policies/common/worker_grouping.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/other_concept.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/novelties.hpp"
#include "vosk/totals.hpp"

// Pays a concept as a factor of a base, or takes the reported value when there is one. When
// nothing is reported, liquidar() checks that the concept applies, has chosen_base() pick the
// base, and passes it through topemin(), verificagrabable() and apply_factor() in that order.
// These steps share base_, factor_ and operacion_ and change them in place, so each depends on
// what the one before has left. run() then copies base and factor to the movement, adds
// glo.w_vlr_p and stores a positive total.
KAVRO_KEYS_READ_HERE(lq085);

namespace kavro::rates {
namespace {

class ChosenBase final : public Policy {
public:
    using Policy::Policy;

    void run() {
        glo.w_vlr_liq = glo.mlqbase = glo.mlqpro_base = 0;
        if (vosk::o_novrep(ctx) > 0) {
            glo.w_vlr_liq += glo.w_vlr;
            glo.w_hrs_liq += glo.w_hrs;
        } else {
            liquidar();
        }
        // These are the values as liquidar() left them: both 0 for a reported value, a base of 0
        // after a split, and the capped amount with factor 1 under TipoTope "A".
        glo.mlqbase = base_;
        glo.mlqpro_base = factor_ / 100;
        if (glo.w_vlr_p > 0) {
            glo.w_vlr_liq += glo.w_vlr_p;
            glo.w_hrs_liq += glo.w_hrs_p;
        }
        if (glo.w_vlr_liq > 0) mvtliq();
    }

private:
    void liquidar() {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", "S");
            return;
        }
        // This policy reads the whole code, and one of several letters is neither "N", "I" nor "E".
        if (count_characters(keys.text<4>("RestVac")) > 1) restvac = "*";
        if (!passes_conditioner()) return;
        // The key is in hundredths: 1250 becomes 12.5. On a base of 1000000, "%" then pays 125000,
        // and the movement carries 0.125.
        factor_ = keys.number("Factor") / 100;
        // is_eligible() has to run before topemin(), since it also loads the member's percentage
        // that the cap divides by.
        if (factor_ <= 0 || !is_eligible()) return;

        const auto tipbase = keys.text<20>("Tipbase");
        base_ = chosen_base(tipbase);
        trace("Base de Pago ", base_, " por Tipbase ", tipbase, " Factor ", factor_, " W_baselq$ ", grouping_base_);
        if (base_ <= 0) return;
        topemin();
        verificagrabable();
        apply_factor();
    }

    // Adds instead of assigning, because verificagrabable() may already have put the result in
    // glo.w_vlr_liq and set the base to 0. An Operacion other than these three adds nothing. The
    // division needs no check, as liquidar() stops on a factor of 0 or less.
    void apply_factor() const {
        if (operacion_ == "/") glo.w_vlr_liq += base_ / factor_;
        if (operacion_ == "*") glo.w_vlr_liq += base_ * factor_;
        if (operacion_ == "%") {
            trace("Base de Pago 1", base_);
            glo.w_vlr_liq += base_ * factor_ / 100;
        }
        trace(" valor a Liquidar ", glo.w_vlr_liq, " Factor ", factor_, " Base ", base_, " Operacion ", operacion_);
    }

    // "S" asks only for a grouping that is not blank, "O" for a worker grouping row whose dato
    // equals the concept's, and "A" for an association row. Any other rule lets everybody through.
    bool is_eligible() {
        const auto rule = keys.text<4>("MnjAgrupEmp");
        if (rule.is("S")) {
            const auto grouping = keys.grouping("AgrupEmp");
            trace("Tbc:AgrupEmp ", grouping);
            if (grouping.blank()) trace(" Concepto no Liquidado  por Agrupacion ", grouping);
            return !grouping.blank();
        }
        if (rule.is("O")) {
            const OgrRow* member = worker_grouping_row(ctx, tbc.agrup_trab);
            return member != nullptr && member->dato == tbc.dato;
        }
        return !rule.is("A") || find_association();
    }

    bool find_association() {
        if (tbc.asociacion.blank()) tbc.asociacion = keys.text<4>("Asociacion");
        const auto other = keys.text<4>("CptAsociacion");
        const Text<4> code = other.blank() ? tbc.concepto : other;
        const AseRow* found = find_row(rows_of<AseRow>(ctx), [&](const AseRow& row) {
            return row.concepto == code && row.asociacion == tbc.asociacion;
        });
        // A failed search empties the row, so that nothing of an earlier association remains in
        // ase.
        ase = found != nullptr ? *found : AseRow{};
        member_percent_ = ase.porcent;
        return found != nullptr;
    }

    // The first four bases return without reading a grouping. With 5000 an hour, 240 hours a
    // month, 8 a day and 15 days, SALARIO gives 1200000 and PERIODO 600000. A Tipbase not named
    // here, blank included, gives the grouping's total plus what was paid under AgrupBaseACU from
    // f_i to f_f.
    double chosen_base(const Text<20>& tipbase) {
        const double monthly = glo.w_salh_act * tnm.hors_por_mes;
        if (tipbase.is("SALARIO")) return monthly;
        if (tipbase.is("PERIODO")) return glo.w_salh_act * tnm.hrs_dia * tnm.dias_p;
        if (tipbase.is("REDONDEODEVEN")) return glo.qcued;
        if (tipbase.is("REDONDEODEDUC")) return glo.qpoci;

        const auto grouping = keys.grouping("AgrupBase");
        // Without a grouping AMBOS is left with the salary alone, and the 0 of the others ends
        // liquidar().
        if (grouping.blank()) return tipbase.is("AMBOS") ? monthly : 0;
        grouping_base_ = ver_baslq(grouping);
        trace(" FIN Ver_baslq W_baselq$ ", grouping_base_);
        if (tipbase.is("AMBOS")) return monthly + grouping_base_;
        // Here the grouping only decides whether the concept applies.
        if (tipbase.is("DEDUSALARIO")) return grouping_base_ > 0 ? salariointegral() : grouping_base_;

        const double paid = vosk::o_salpro(ctx, keys.grouping("AgrupBaseACU"), glo.f_i, glo.f_f);
        trace(" VALOR PAGADO ", paid);
        return grouping_base_ + paid;
    }

    // With BaseCCO "S" a member of the grouping counts only in the cost centre that its CAMPO2 names.
    double ver_baslq(const Text<4>& grouping) const {
        if (!keys.text<4>("BaseCCO").is("S")) return vosk::o_baselq(ctx, grouping);
        trace(" BUSCA MLQ POR CCOSTO ", grouping);
        // Each movement counts by its member's percentage, and any sign but "+" subtracts: 1000 at
        // 50 with "+" and 200 at 100 with "-" make 300.
        return db.value<double>(
            "SELECT SUM(MLQ.VALOR * CAD.PORCENT / 100 * CASE CAD.SIGNO WHEN '+' THEN 1 ELSE -1 END) FROM MLQ"
            " JOIN CAD ON CAD.CONCEPTO = MLQ.CONCEPTO AND TEXT_OF(CAD.CAMPO2) = TEXT_OF(MLQ.CCOSTO)"
            " WHERE MLQ.EMPLEADO = ? AND MLQ.ANO = ? AND MLQ.MES = ? AND MLQ.PERIODO = ? AND CAD.AGRUPACION = ?"
            " AND (IS_BLANK(MLQ.ESTADO) OR MLQ.ESTADO = '2')",
            emp.empleado, glo.ano, glo.mes, glo.prd, grouping);
    }

    // The monthly salary; of an integral one, the part that is salary.
    double salariointegral() const {
        const auto fact_pres = keys.text<4>("FACT_PRES");
        const double monthly = glo.w_salh_act * tnm.hors_por_mes * glo.hslfct;
        const double salary = salary_part(ctx, monthly, fact_pres);
        if (tracing() && has_integral_salary(ctx) && fact_pres.is("S", "D")) {
            trace("ANTES DE Salario Integral , Basico Mes  ", monthly);
            trace(" Factor Prestacional ", prestational_factor(ctx), " Basico Mes por Salario Integral ", salary,
                  " Salario Desalarizado  ", salary * glo.hslplus / 100);
        }
        return salary;
    }

    // TopeMin is what the base must exceed or, with TipoTope "A", the rate of a cap set by the member's percentage.
    void topemin() {
        const double limit = keys.number("TopeMin");
        if (limit <= 0) return;
        const auto tipotope = keys.text<4>("TipoTope");
        double cap = 0;
        if (tipotope.is("A")) {
            // With TopeMin 100, a base of 1000000 and a member's percentage of 2, the cap is 1 *
            // 1000000 / 200 = 5000.
            cap = limit / 100 * divide(base_, member_percent_ * 100);
            base_ = std::min(base_ * factor_, cap);
            // The factor is already in the amount, so apply_factor() must multiply by 1 and not
            // apply it again.
            factor_ = 1;
            operacion_ = "*";
        } else if (base_ <= limit) {
            // A base equal to the limit is dropped too; one above it stays whole, not just the
            // excess.
            base_ = 0;
        }
        trace(" TopeMin ", limit, " TipoTope ", tipotope, " TOPEASOC$  ", cap, " ASE:PORCENT ", member_percent_,
              " ValorLiq$ ", base_);
    }

    // Splits the base itself, without the factor. Below a salary threshold it is exempt up to a second limit; the rest
    // is taxable.
    void verificagrabable() {
        if (keys.text<4>("VerGrabable").is("", "N")) return;
        const auto taxable = keys.text<4>("CptGrabable");
        // With limits of 4000 and 1500, a salary of 3000 and a base of 2000 give 1500 exempt and
        // 500 taxable. A salary of exactly 4000 makes the whole base taxable.
        if (salariointegral() < vertope("NSalTope")) {
            const double exempt = std::min(base_, vertope("NSalTope2"));
            verliq(*this, taxable, base_ - exempt);
            verliq(*this, keys.text<4>("CptExcento"), exempt);
        } else if (taxable.blank()) {
            // With no taxable concept the base becomes this concept's own value, which run()
            // stores.
            glo.w_vlr_liq = base_;
        } else {
            verliq(*this, taxable, base_);
        }
        // The base has been dealt with; left in place, apply_factor() would pay it again.
        base_ = 0;
        trace("TBC:Concepto  ", tbc.concepto, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    }

    double vertope(Key number_of_wages) const {
        const auto wage = keys.text<20>("SalariosTope");
        // A number of wages that is missing or not positive counts as one. A wage that is not
        // found makes the limit 0, and no salary is below that, so the base is not split.
        const double count = positive_or(keys.number(number_of_wages), 1);
        const double limit = minimum_wage(ctx, wage).value_or(0) * count;
        trace("Tope Minimo por SalariosTope  ", wage, " Valor ", limit, " Numero de veces ", count, " CptExcento ",
              keys.text<4>("CptExcento"), " CptGrabable ", keys.text<4>("CptGrabable"));
        return limit;
    }

    // First the base chosen, then perhaps the capped amount, and 0 once it has been split.
    double base_ = 0;
    double factor_ = 0;
    Text<4> operacion_ = keys.text<4>("Operacion");  // how the factor applies to the base
    double grouping_base_ = 0;
    double member_percent_ = 0;  // of the association row that made the employee eligible
};

}  // namespace

// A new object for each call, since topemin() may overwrite the operacion_ read from the keys.
void lq085(Context& ctx) { ChosenBase{ctx}.run(); }

}  // namespace kavro::rates
