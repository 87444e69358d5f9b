// Which vacations are paid now, as what, and for which days.
//
// A row in state "1" is still to be paid. One in state "2" is under way, and only counts when it is paid by period.

#include <algorithm>
#include <tuple>

#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/calendar.hpp"

namespace kavro::vacation::lq034_vacation_pay {
namespace {

constexpr int thursday = 4;
constexpr int friday = 5;
constexpr double days_of_an_additional_vacation = 15;

struct Payment {
    PayCode pagvac = PayCode::none;    // what is paid
    PayCode wpprimav = PayCode::none;  // the payment that earns the bonus
};

// Decides on one VAC row.
class Candidate : Routine {
public:
    Candidate(const Routine& policy, const VacRow& row) : Routine{policy}, vac{row} {}

    std::optional<Record> valida_vac() const {
        const bool due = is_due();
        if (only_extras && vac.indiad == "1") rev_ant(*this, vac, due);
        if (!due) {
            if (tracing()) {
                trace("    ---QVAC NO CREADO Revise Vac:estado = ", vac.estado, " VAC:Tipo_Pag ", vac.tipo_pag,
                      " VacPar ", keys.text<4>("VacPar"), " RevEnVac ", keys.text<4>("RevEnVac"));
            }
            return std::nullopt;
        }
        const auto paid = payment();
        if (!paid) return std::nullopt;

        Record record = record_of(*paid);
        if (!keeps_bonus()) record.wpprimav = PayCode::none;
        if (!by_period) {
            take_whole_span(record);
        } else if (pending || under_way) {
            if (!touches_the_period()) return std::nullopt;
            take_days_in_the_period(record);
        }
        return record;
    }

private:
    // Days in money are due whatever the state, until the vacation module clears their flag.
    bool is_due() const {
        if (pending) return vac.indper != "1" || names_this_period();
        if (!under_way || !by_period) return in_money;
        return !keys.text<4>("RevEnVac").is("S") || is_due_by_its_return();
    }

    bool names_this_period() const { return vac.anop == glo.ano && vac.mesp == glo.mes && vac.prdp == glo.prd; }

    // RevEnVac "S": a vacation under way is held against the period's dates and the employee's state.
    bool is_due_by_its_return() const {
        if (!glo.tipoperiodo.blank()) return in_money;
        const Span period = period_days(ctx);
        if (period.holds(vac.f_reg_r)) {
            if (!period.holds(vac.f_sal_r)) return true;
            // Begun and ended inside the period: the return control takes it as already paid.
            if (glo.w_vac == VacationState::returns) return !keys.text<4>("CtrolReg").is("", "S");
        } else if (glo.w_vac == VacationState::away) {
            if (vac.f_sal_r < glo.f_inicial || ver_periodo_pag()) return true;
        }
        return in_money;
    }

    // Whether the period in which it was to be paid is over.
    bool ver_periodo_pag() const {
        const CprRow* pay_period = vosk::find_period(ctx, vac.anop, vac.mesp, vac.prdp);
        return pay_period != nullptr && pay_period->f_fin < glo.f_inicial;
    }

    // Nothing when the concept does not take this row.
    std::optional<Payment> payment() const {
        const auto kind = keys.text<4>("TipoPag");
        if (!kind.blank() && !kind.is(extra ? "E" : "N")) return std::nullopt;
        if (!extra) return only_extras ? std::nullopt : ordinary_payment();
        if (pagextras.is("N")) return std::nullopt;
        return only_extras || pagextras.is("EP") ? extra_payment() : ordinary_payment();
    }

    std::optional<Payment> extra_payment() const {
        const auto bonus_with = [&](PayCode code, const char* pagprdi) {
            return keys.text<4>("PagPrDi").is(pagprdi) ? code : PayCode::none;
        };
        if (pagextras.is("ED")) {
            if (!in_money) return std::nullopt;
            return Payment{PayCode::extra_money, bonus_with(PayCode::extra_money, "ED")};
        }
        if (pagextras.is("EA")) {
            const PayCode time_bonus = bonus_with(PayCode::extra_time, "ED");
            if (!in_money) return Payment{PayCode::extra_time, time_bonus};
            return Payment{PayCode::extra_money, std::max(time_bonus, bonus_with(PayCode::extra_money, "EA"))};
        }
        if (!pending) return std::nullopt;
        return Payment{PayCode::extra_time, bonus_with(PayCode::extra_time, "E")};
    }

    std::optional<Payment> ordinary_payment() const {
        const auto pagvadi = keys.text<4>("PagVaDi");
        if (bonus_rule.is("S")) return counted_payment(pagvadi);
        if (bonus_rule.is("E")) return std::nullopt;
        if (bonus_rule.is("NP")) return time_if(pending && !extra, PayCode::none);
        if (bonus_rule.is("P")) return pending ? time_if(true) : time_if(under_way && by_period, PayCode::none);

        if (pagvadi.is("", "T")) {
            return time_if(pending || (under_way && (keys.text<4>("VacPar") == "S" || vac.tipo_pag == "S")));
        }
        if (pagvadi.is("S")) return money();
        if (pagvadi.is("C")) return pending ? time_if(true) : money();
        if (pagvadi.is("G")) return in_money ? money() : time_if(pending);
        return std::nullopt;
    }

    // Bonus rule "S". With "G" a row that is only money is not paid, but is taken so that it counts for the bonus.
    std::optional<Payment> counted_payment(const Text<4>& pagvadi) const {
        if (pagvadi.is("", "T")) return time_if(pending || (under_way && by_period));
        if (pagvadi.is("S")) return money();
        if (!pagvadi.is("G")) return std::nullopt;
        if (pending || under_way) return time_if(true);
        auto counted = money();
        if (counted) counted->pagvac = PayCode::none;
        return counted;
    }

    static std::optional<Payment> time_if(bool paid, PayCode bonus = PayCode::time) {
        return paid ? std::optional{Payment{PayCode::time, bonus}} : std::nullopt;
    }

    std::optional<Payment> money() const {
        if (!in_money) return std::nullopt;
        return Payment{PayCode::money, keys.text<4>("PagPrDi").is("S") ? PayCode::money : PayCode::none};
    }

    // Under rules "S" and "D" the bonus may have gone with an earlier part of the vacation.
    bool keeps_bonus() const {
        if (bonus_rule.is("S")) return vac_par(*this, vac);
        if (!bonus_rule.is("D")) return true;
        return std::min(vac.dias_t, vac.dias_t + vac.dias_vac) < days_that_earn_the_bonus(keys);
    }

    Record record_of(Payment paid) const {
        const bool has_money_days = in_money && vac.dias_din > 0;
        const bool additional = vac.indadic == "1";
        return {.vac = &vac,
                .pagvac = paid.pagvac,
                .wpprimav = paid.wpprimav,
                .in_money = has_money_days,
                .dias_din = has_money_days ? vac.dias_din : 0,
                .dias_vac = vac.dias_vac,
                .dias_p = additional ? positive_or(vac.dias_p, days_of_an_additional_vacation) : vac.dias_p,
                .dias_t = additional ? days_taken_of_the_year() : vac.dias_t};
    }

    // The year's first row keeps the count for its additional ones.
    double days_taken_of_the_year() const {
        const VacRow* first =
            find_row(rows_of<VacRow>(ctx), [&](const VacRow& row) { return row.ano == vac.ano && row.cns == 1; });
        return first != nullptr ? first->dias_t : 0;
    }

    void take_whole_span(Record& record) const {
        record.fsalr_i = vac.f_sal_r;
        if (!pending) return;
        record.f_sal_r = vac.f_sal_r;
        record.f_reg_r = vac.f_reg_r;
        const int weekday = vac.f_sal_r.weekday();
        record.especial = keys.text<4>("PolEsp") == "S" && (weekday == thursday || weekday == friday);
    }

    // With Valida31 "S", a leave on a 31st that is paid apart belongs to the period that ends on the 30th.
    bool touches_the_period() const {
        const bool leaves_on_the_31st = keys.text<4>("Valida31").is("S") && day_31_rule(*this) == Day31::paid_apart
                                     && vac.f_sal_r.day() == 31 && glo.f_final.day() == 30;
        return (vac.f_sal_r <= glo.f_final || leaves_on_the_31st) && vac.f_reg_r >= glo.f_inicial;
    }

    void take_days_in_the_period(Record& record) const {
        record.fsalr_i = vac.f_sal_r;
        record.f_sal_r = std::max(vac.f_sal_r, glo.f_inicial);
        record.f_reg_r = std::min(vac.f_reg_r, glo.f_final + 1);

        // A period that ends on the 30th would leave the 31st to nobody, so the span takes it in.
        const bool away_on_a_paid_31st = day_31_rule(*this) != Day31::unpaid && vac.f_reg_r.day() != 31;
        if (record.f_reg_r.day() == 31 && (away_on_a_paid_31st || !keys.text<4>("OperacionDia").is("SR"))) {
            ++record.f_reg_r;
        }
    }

    const VacRow& vac;
    const bool pending = vac.estado == "1";
    const bool under_way = vac.estado == "2";
    const bool in_money = vac.ind_dinero == "1";
    const bool extra = !vac.indiad.blank();
    const bool by_period = is_paid_by_period(keys, vac);

    const Text<4> bonus_rule = keys.text<4>("PagPrimPVac");  // how the vacation bonus is earned
    const Text<4> pagextras = keys.text<4>("PagExtras");     // how extra vacations are paid
    const bool only_extras = pagextras.is("E", "EA", "ED");
};

// Only records that agree in this can be joined.
auto break_key(const Record& record) {
    return std::tuple{record.vac->estado.view(), record.in_money, record.pagvac, record.wpprimav};
}

// Joins the records of which one begins on the day that another ends, and orders them by leave day.
std::vector<Record> buscar_continuidad(const Routine& policy, std::vector<Record> records) {
    std::ranges::stable_sort(records, {}, [](const Record& record) {
        return std::pair{break_key(record), record.f_sal_r};
    });

    std::vector<Record> joined;
    for (const Record& record : records) {
        if (joined.empty() || break_key(joined.back()) != break_key(record)
            || joined.back().f_reg_r != record.f_sal_r) {
            joined.push_back(record);
            continue;
        }
        Record& continued = joined.back();
        continued.f_reg_r = record.f_reg_r;
        continued.dias_din += record.dias_din;
        continued.dias_vac += record.dias_vac;
        policy.trace(" BUSCAR_CONTINUIDAD QVAC:F_SAL_R ", continued.f_sal_r, " QVAC:F_REG_R ", continued.f_reg_r,
                     " QVAC:DIAS_VAC ", continued.dias_vac);
    }
    std::ranges::stable_sort(joined, {}, &Record::f_sal_r);
    return joined;
}

}  // namespace

DueRecords verextras(const Routine& policy) {
    std::vector<Record> records;
    for (const VacRow& vac : vacations_by_year(policy.ctx)) {
        if (const auto record = Candidate{policy, vac}.valida_vac()) records.push_back(*record);
    }
    const std::size_t rows = records.size();
    if (rows > 1) records = buscar_continuidad(policy, std::move(records));
    const bool joined = records.size() != rows;
    return {std::move(records), joined};
}

}  // namespace kavro::vacation::lq034_vacation_pay
