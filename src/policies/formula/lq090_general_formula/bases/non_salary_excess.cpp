// Pay that is not salary stays out of the contribution base only up to a share of the month's whole pay, 40 % by law.

#include <algorithm>

#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// The part of the non-salary pay that enters the contribution base.
double excess(const Formula& f, double salary, double non_salary) {
    const double allowed =
        (salary + non_salary) * positive_or(f.keys.number("PorcNS") / 10000, statute::non_salary_share(f.glo.f_final));
    f.trace(" Salarial ", salary, " No Salarial ", non_salary, " Tope ", allowed);
    return std::max(non_salary - allowed, 0.0);
}

// Vlr_1 is the percentage of an integral salary that does not contribute.
double contributing(const Formula& f, double amount) {
    return f.without_benefits(
        amount, positive_or(f.keys.number("Vlr_1"), statute::integral_prestational_factor(f.glo.f_final)));
}

// The first departure among the vacations in time that this period pays.
std::optional<Day> first_departure(const Formula& f) {
    for (const VacRow& row : rows_of<VacRow>(f.ctx)) {  // in order of departure
        const bool paid_now = row.anop == f.glo.ano && row.mesp == f.glo.mes && row.prdp == f.glo.prd;
        if (paid_now && row.ind_dinero != "1" && row.f_sal_r) return row.f_sal_r;
    }
    return std::nullopt;
}

// VACIBC: a vacation hour contributes on the base reported for the month before the departure.
double vacibc(const Formula& f) {
    const std::optional<Day> departure = first_departure(f);
    if (!departure) return 0;
    const auto service = f.keys.text<2>("ServicioIBC");
    const EseRow* ese = find_row(rows_of<EseRow>(f.ctx), [&](const EseRow& row) { return row.servicio == service; });
    if (ese == nullptr) return 0;

    const Day month_before = (departure->first_of_month() - 1).first_of_month();
    const double hourly = vosk::o_ibcama(f.ctx, f.emp.docto_ident, ese->emp_ss, ese->sucursal, service, month_before,
                                         vosk::BasePer::hour);
    f.trace(" IBC Hora Vacaciones ", hourly, " Mes ", month_before);
    return hourly;
}

// The contribution base of the month's vacation hours. Those of this liquidation are left for the minimum cap.
double vacation_base(Formula& f) {
    if (f.keys.text<4>("VacIBC") != "S") return 0;
    const auto vacation = f.keys.grouping("Agrup_Cpt_VAC");
    f.hrsvac = f.current(vacation, Total::hours);
    const double hours = f.hrsvac + f.paid(vacation, f.month(), Total::hours);
    return hours > 0 ? vacibc(f) * hours : 0;
}

// CALCULO_IBCNS: the contribution base of a salary, up to TopeMax or else the law's highest base.
double calculo_ibcns(const Formula& f, double salary, double non_salary) {
    const double base = non_salary > 0 ? salary + excess(f, salary, non_salary) : salary;
    return std::min(base, positive_or(f.keys.number("TopeMax"),
                                      statute::most_contribution_base_wages(f.glo.f_final) * f.vsy.sal_min_lega));
}

}  // namespace

// NS: CptoPago is the non-salary pay, and AgrupPaga the excess of the month's earlier periods.
Outcome BaseMethods::non_salary_excess() {
    const double salary = month_to_date(agrup_cpt_ac);
    const double non_salary = month_to_date(keys.grouping("CptoPago"));
    if (salary <= 0 || non_salary <= 0) return no_result;
    return Base{std::max(excess(*this, salary, non_salary) - paid(keys.grouping("AgrupPaga"), month()), 0.0)};
}

// BNS: an earlier excess that the whole month no longer has is given back.
Outcome BaseMethods::non_salary_excess_with_vacation() {
    const auto non_salary = keys.grouping("Agrup_Cpt_NS");
    if (waits_for_month_end() || non_salary.blank()) return no_result;

    double salary = month_to_date(agrup_cpt_ac);
    salary += vacation_base(*this);
    if (keys.text<4>("FactPrest") == "S") salary = contributing(*this, salary);

    const double due = excess(*this, salary, month_to_date(non_salary));
    const double balance = due - std::max(paid(keys.grouping("Agrup_Cpt_Pag"), month()), 0.0);
    return Base{denoised(balance) < 0 ? as_refund(balance) : balance};
}

// DIF: how much lower the contribution base is on the flexible salary CptoPago than on the normal one. For an integral
// salary the non-salary pay is reduced too.
Outcome BaseMethods::contribution_base_difference() {
    const double normal = contributing(*this, month_to_date(agrup_cpt_ac));
    const double flexible = contributing(*this, month_to_date(keys.grouping("CptoPago")));
    trace(" BASE NORMAL TOTAL ", normal, " BASE FLEXIBLE TOTAL ", flexible);
    if (normal <= 0 || flexible <= 0) return Base{};

    const double non_salary = contributing(*this, month_to_date(keys.grouping("Agrup_Cpt_NS")));
    const double normal_base = calculo_ibcns(*this, normal, non_salary);
    const double flexible_base = calculo_ibcns(*this, flexible, non_salary);
    trace(" IBC NORMAL DESPUES DE TOPE ", normal_base, " IBC FLEXIBLE DESPUES DE TOPE ", flexible_base);
    return Base{normal_base - flexible_base};
}

}  // namespace kavro::formula
