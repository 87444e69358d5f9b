// LQ74A: withholding on labour income without an overall cap or a record or, with RetMinima, the minimum withholding
// that the concept's own table gives.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/parameters.hpp"

namespace kavro::withholding {
namespace {

constexpr Options lq74a_options{.exempt_leaves_base = true, .missing_health_line = " EMPLEADO "};
constexpr double declarant_income_uvt = 403;

// Runs two calculations through one sequence, with minimum choosing the branch at each step: the
// employee's ordinary withholding, or a tax read from the concept's own table. The base class
// supplies the income, the settlement against earlier withholding and the storing. gather_income
// calls back into ticket here.
class MinimumWithholding final : Withholding {
public:
    explicit MinimumWithholding(Context& context) : Withholding{context, lq74a_options} {}

    void run() {
        open_summary();
        if (!start_from_reported()) liquidar();
        store_result();
    }

private:
    void liquidar() {
        groupings.cpt_rft = keys.grouping("Cpt_Rft");
        if (minimum) {
            // The minimum goes on for a blank procedure, and for procedure 2 without a percentage
            // unless CtrolMinima is "S".
            if (lacks_percentage() && keys.text<4>("CtrolMinima").is("S")) return;
        } else if (emp.procedimto.blank()) {
            return;
        } else if (lacks_percentage()) {
            // This needs the Cpt_Rft grouping read above, because pagos_anter totals earlier
            // withholding by it.
            pagos_anter(0);  // gives back what the month has withheld
            return;
        }
        if (!is_due()) return;
        procesonormal();
        // A minimum without a base is not settled: in a gathered month, settling would subtract
        // earlier withholding from a zero tax and turn it into a refund. The ordinary withholding
        // does settle then.
        if (!minimum || base != 0) settle();
    }

    void procesonormal() {
        // start_computation comes first because it reads the UVT and the groupings that the later
        // steps use.
        if (!start_computation() || (minimum && !is_declarant())) return;
        position_month();
        gather_income();
        if (mnjanticipos.is("M")) {
            base = income.ordinary + income.extralegal;
        } else {
            take_deductions();
        }
        // A base used up by deductions also ends the computation before verprimas, so the legal
        // bonuses are not taxed apart either.
        if (base <= 0) {
            base = 0;
            return;
        }

        if (minimum) {
            calculo_minima();
        } else if (by_table()) {
            tablaproce1(table_base_by_hours_paid(table_base()));
            verprimas();
        } else if (by_percentage()) {
            porprcd2();
        }
        summarise_rate_and_base();
    }

    // ManejDeclar keeps the minimum for those who file a return: "S" by their income, "E" by their category.
    bool is_declarant() const {
        const Text<5> test = keys.text<5>("ManejDeclar");
        if (!test.is("S", "E")) return true;
        const auto variable = [&](Key number) { return vosk::leervrbtrb(ctx, keys.whole(number)); };
        if (variable("PRF:Vrb_dec") == 0) return false;
        if (test.is("E")) return variable("PRF:Vrb_Emp") != 0;
        // Under procedure 1 the income test fails whatever the income.
        return !by_table() && variable("PRF:Vrb_Ing") >= round_to(uvt_cap("TopeIngr", declarant_income_uvt), 1000);
    }

    void take_deductions() {
        const double saved = voluntary_savings();
        const double pension = summarised_base(groupings.ded_stp, " Deducciones sin Tope (F.S.P.) ");
        base = income.ordinary + income.over - (pension + saved) + vervac_din() + income.extralegal;
        if (!minimum) deduct_health_and_declared();

        const Text<1> mnjtopexc = keys.text<1>("MnjTopExc");
        // A blank MnjTopExc means yes for the ordinary withholding and no for the minimum. The
        // exempt income comes last, once the other deductions have left the base.
        if (mnjtopexc.is("S") || (mnjtopexc.blank() && !minimum)) {
            apply_exempt_income(uvt_cap("TopeExc", statute::exempt_a_month(day_of_rules())));
        }
    }

    // Here it is the first grouping of savings that is projected, not the mandatory contributions.
    double voluntary_savings() {
        apply_topoblpr();
        double amount = projected(summarised_base(groupings.ded_top, " Deduciones con Tope "));
        amount += summarised_base(keys.grouping("Ded_Top2"), " Deduciones con Tope ");
        return minimum ? amount : topededucciones(amount, tipded == "A");
    }

    void deduct_health_and_declared() {
        ded_salud();
        summarise(" Salud ", health.deduction);
        if (takes_declared()) {
            housing = interest_deduction(ctx.prf.n_var_trab, "TopVivienda");
            prepaid_health = prepaid_health_deduction();
            dependents = dependents_deduction();
            summarise_declared();
        }
        base -= dependents.applied + housing.applied + prepaid_health.applied + health.deduction;
    }

    // Tickets leave the income only under the salary cap, and a posting is never taken back.
    void ticket() override {
        if (!keys.text<1>("CtrolTiket").is("S", "D") || !gather_tickets()) return;
        if (tickets.salary > tickets.salary_cap) {
            tickets.to_post = tickets.paid;
            post_tickets(posts_excess_only() ? 0 : tickets.paid);
            return;
        }
        // With 300,000 paid and a cap of 200,000, 200,000 leaves the ordinary income, or nothing
        // when only the excess is posted.
        double untaxed = tickets.paid;
        if (tickets.paid > tickets.cap) {
            untaxed = posts_excess_only() ? 0 : tickets.cap;
            tickets.to_post = tickets.paid - tickets.cap;
        }
        income.ordinary -= untaxed;
        tickets.to_post -= untaxed;
        if (repeats_ticket_posting()) post_tickets(untaxed);
    }

    void post_tickets(double counted) const {
        post_auxiliary(keys.text<4>("Cpt_Tik"), earning, busca_pagtik(counted).value_or(0));
    }

    // Changes only the amount at which the rate is looked up; tablaproce1 still taxes base itself.
    // With "T", a base of 3,000,000 over 240 hours and a period of 120 is looked up at 1,500,000.
    double table_base() const {
        if (projection != Projection::table_base) return base;
        if (pm1ps3 == "T") return divide(base, month.hours) * month.period_hours;
        if (month.closes && pm1ps3 == "C") return for_whole_month(base) * month.working_day;
        return (month.closes ? hired_in_month() : projects_open_month()) ? for_whole_month(base) : base;
    }

    // A row of the minimum table has a fixed tax in hundredths of a UVT or else a percentage of the whole base, less
    // hundredths of a UVT.
    void calculo_minima() {
        const bool projects_base = projection == Projection::table_base && glo.f_f != glo.f_final;
        const double one_off = income.extralegal + income.over;
        // Extralegal and additional pay is kept out of the projection and added back once, so that
        // a single payment is not multiplied.
        const double monthly = projects_base ? for_whole_month(base - one_off) * month.working_day + one_off : base;
        const TimRow* row = range_of(Text<2>{tbc.tabla}, monthly);
        if (row == nullptr) return;

        // A first value of 300 gives 3 UVT. Otherwise, a base of 200 UVT with values 10 and 500
        // gives 20 - 5 = 15 UVT.
        const double in_uvt =
            row->var_imp_01 > 0 ? row->var_imp_01 / 100 : monthly / uvt * row->var_imp_02 / 100 - row->var_imp_03 / 100;
        const double tax = in_uvt * uvt;
        glo.mlqbase = base;
        // The stored rate is a whole percentage: 45,000 on 1,500,000 is 0.03, stored as 3. The
        // caller has already ruled out a zero base.
        glo.mlqpro_base = round_to(tax / base, 0.01) * 100;

        const bool prorate = projects_base || (projection == Projection::open_month && !month.closes);
        // Dividing by working_day undoes the factor applied when the base was projected.
        glo.w_vlr_liq += prorate ? divide(for_month_so_far(tax), month.working_day) : tax;
    }

    // Under procedure 1, false here makes tax_on_enlarged_base give nothing for the minimum, so
    // grossup keeps the first tax.
    bool uses_ordinary_table() const override { return by_table() && !minimum; }

    const bool minimum = keys.text<5>("RetMinima").is("S");
};

}  // namespace

void lq74a(Context& ctx) { MinimumWithholding{ctx}.run(); }

}  // namespace kavro::withholding
