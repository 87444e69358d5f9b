// LQ008: union dues. Ordinarily a percentage of a grouping; when the member has had a raise, a quota on that raise.

#include <algorithm>

#include "policies/common/job_salary.hpp"
#include "policies/common/statute.hpp"
#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/other_concept.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/vacation.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq008);

namespace kavro::rates {
namespace {

// The salary history on either side of the employee's last salary change.
struct LastChange {
    Day previous_since{};        // none when there was no earlier salary
    double previous_hourly = 0;  // the current one when there was none
    double monthly = 0;          // the salary that the change set
};

class UnionDues final : public StandardPolicy {
    using StandardPolicy::StandardPolicy;

    void liquidar() override {
        if (!conditioner_holds()) {
            trace("No Liquidado por Condicionador ", n_con_per);
            return;
        }
        if (!applies_to_relation()) return;
        tbc.factor = positive_or(keys.number("OtroFactor"), positive_or(tbc.factor, 100));

        double base = vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_BA"));
        const int ceiling = union_keys_.whole("Vlr_Tope");
        trace("W_BASE_V$ ", base, " Vlr_Tope ", ceiling);
        if (ceiling != 0) {
            base = hallartope(ceiling);
            if (base <= 0) return;
        }

        const bool recent_raise = calcularaum();
        const bool agreed_raise = motivo();
        if (union_keys_.text<1>("Cuota_eq") == "S") {
            glo.w_vlr_liq += equivalent_quota();
        } else if (!recent_raise && !agreed_raise) {
            glo.w_vlr_liq += tbc.factor / 100 * base;
        }
    }

    // Here RestVac saves only an employee who does have a vacation.
    bool conditioner_holds() const {
        if (vosk::o_conper(ctx, n_con_per)) return true;
        if (glo.w_vac == VacationState::none && is_blank(vosk::leercndprd(ctx, n_con_per))) return false;
        if (restvac.is("", "N")) {
            trace("ESTA EN VACACIONES CON CONDIONADOR Y NO DICE QUE HACER RestVac ", restvac);
            return false;
        }
        if (saved_by_restvac()) return true;
        trace("ESTA EN VACACIONES CON CONDIONADOR GLO:W_VAC ", glo.w_vac, " RECORDS(GLOQVAC) ", ctx.gloqvac.size());
        return false;
    }

    bool applies_to_relation() const {
        const auto relation = keys.by_union_relation().text<4>("Rel_Sindical");
        if (relation.is("ALL")) return true;
        trace("EMP:Rel_Sindical ", emp.rel_sindical, " Rel_Sindical ", relation, " MnjSeccion ", mnjseccion_);
        return emp.rel_sindical == relation || mnjseccion_ == "S";
    }

    // The hours of the base, at the hourly rate of the salary or of the ceiling, whichever is lower.
    double hallartope(double ceiling) const {
        const double hourly = divide(std::min(ceiling, hallarcmbslr().monthly), tnm.hors_por_mes);
        return hourly * vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_BA"), vosk::Total::hours);
    }

    LastChange hallarcmbslr() const {
        LastChange change{.previous_hourly = glo.w_salh_act};
        for (const HslRow& row : rows_of<HslRow>(ctx)) {
            const double hourly = divide(row.salario, tnm.dias_p * tnm.hrs_dia);
            if (row.f_aumento >= emp.f_ult_salar) {
                change.monthly = hourly * tnm.hors_por_mes * glo.hslfct;
                break;
            }
            change.previous_since = row.f_aumento;
            change.previous_hourly = hourly;
        }
        return change;
    }

    // The new hourly salary: the employee's, or the previous one plus the increase agreed for his position.
    double raised_hourly(double previous) const {
        if (union_keys_.text<1>("Por_Oficio") != "S") return glo.w_salh_act;

        const OsaRow* increase = job_salary_row(ctx, emp.oficio);
        if (increase == nullptr) return previous;
        if (increase->vlr_prc == "V") return previous + divide(increase->inc_sal, tnm.hrs_dia);
        return previous + previous * increase->inc_sal / 100;
    }

    // The quota on a raise of the period or of the Dias_Chg days before it. True when there was one.
    bool calcularaum() const {
        const int days = union_keys_.whole("Dias_Chg");
        if (days <= 0) return false;
        const Span window{std::max(glo.f_inicial - days, emp.f_antiguedad), glo.f_final};
        trace("Buscar Aumento del  ", window.from, " al ", window.to, " EMP:F_Ult_Salar ", emp.f_ult_salar);
        if (!window.holds(emp.f_ult_salar)) return false;

        const LastChange change = hallarcmbslr();
        const double before = change.previous_hourly;
        const double after = raised_hourly(before);
        trace(" wFchAum$ ", change.previous_since, " SalH_Ant ", before, " SalH_Act ", after);
        if (!change.previous_since) return false;

        const double worked = vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_BH"), vosk::Total::hours);
        const auto variant = union_keys_.text<4>("Por_Promedio");
        if (variant.is("S", "T", "DF")) {
            const double hours = variant.is("S") ? worked : variant.is("T") ? tnm.hors_por_mes : tnm.hrs_dia;
            charge_quota(after - before, hours, tbc.factor / 100);
        } else if (variant.is("F", "HC")) {
            charge_quota(after, tnm.hors_por_mes * (variant.is("HC") ? glo.hslfct : 1), tbc.factor / 100'000);
        } else {
            sala_ant(before, after, worked);
        }
        trace(" glo:w_Vlr_Liq ", glo.w_vlr_liq, " SalH_Ant ", before, " SalH_Act ", after);
        return true;
    }

    // A quota on a raise replaces an informed value.
    void charge_quota(double hourly, double hours, double rate) const {
        glo.w_vlr_liq = hourly * hours * rate;
        trace(" Valor hora ", hourly, " wHrsPrd$ ", hours, " FctAum$ ", rate, " Cuota ", glo.w_vlr_liq);
    }

    // Dues on the previous salary; the raise itself, for the days since it, goes to the adjustment concept.
    void sala_ant(double before, double after, double hours) const {
        glo.w_vlr_liq += tbc.factor / 100 * before * hours;
        const double since_raise = divide(glo.f_final - emp.f_ult_salar + 1, tnm.dias_p);
        verliq(*this, union_keys_.text<4>("Cpto_Ajuest"), (after - before) * hours * since_raise);
    }

    // The quota on a raise given for a certain reason within a window of the year. True when there was one.
    bool motivo() const {
        const auto reason = union_keys_.text<4>("Motivo");
        if (reason.blank()) return false;

        const auto first_month = union_keys_.text<2>("MesIni");
        const auto first_day = union_keys_.text<2>("DiaIni");
        const auto last_month = union_keys_.text<2>("MesFin");
        const auto last_day = union_keys_.text<2>("DiaFin");
        trace(" MOTIVO MesIni ", first_month, " DiaIni ", first_day, " MesFin ", last_month, " DiaFin ", last_day);
        if (first_month.blank() || first_day.blank() || last_month.blank() || last_day.blank()) return false;

        const Span window{std::max(this_year(first_month, first_day), emp.f_antiguedad),
                          this_year(last_month, last_day)};
        if (window.to < glo.f_final) return false;
        trace(" Del ", window.from, " al ", window.to, " EMP:F_Ult_Salar ", emp.f_ult_salar, " GLO:MotivoHSL ",
              glo.motivohsl, " Motivo ", reason);
        if (!window.holds(emp.f_ult_salar) || glo.motivohsl != reason) return false;

        const LastChange change = hallarcmbslr();
        if (!change.previous_since) return false;  // a first salary is no raise
        charge_quota(glo.w_salh_act - change.previous_hourly, statute::hours_of_a_month(glo.f_final), tbc.factor / 100);
        return true;
    }

    Day this_year(const Text<2>& month, const Text<2>& day) const {
        return Day::of(whole(glo.ano.number()), whole(month.number()), whole(day.number()));
    }

    // So many days of salary, for instance one thirtieth of the month.
    double equivalent_quota() const {
        const double monthly = glo.w_salh_act * tnm.hors_por_mes * glo.hslfct;
        return positive_or(union_keys_.whole("Porct_eq"), 100) / 100.0 * monthly
             / positive_or(union_keys_.whole("DvPorcteq"), 1);
    }

    Text<4> mnjseccion_ = keys.text<4>("MnjSeccion");  // "S": one set of keys for every union relation
    Keys union_keys_ = mnjseccion_ == "S" ? keys : keys.by_union_relation();
};

}  // namespace

void lq008(Context& ctx) { UnionDues{ctx}.run(); }

}  // namespace kavro::rates
