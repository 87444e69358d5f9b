// RCALL: runs the concept's restriction procedure for each vacation segment, and folds what they change into one
// result.

#include "restriction/call.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/vacation.hpp"

namespace kavro::restriction {
namespace {

// The registers that a procedure works in, as they stood before the call.
struct Registers {
    double w_vlr_liq, w_hrs_liq, w_vlr_pro, w_hrs, w_vlr;

    explicit Registers(const Globals& glo)
        : w_vlr_liq{glo.w_vlr_liq},
          w_hrs_liq{glo.w_hrs_liq},
          w_vlr_pro{glo.w_vlr_pro},
          w_hrs{glo.w_hrs},
          w_vlr{glo.w_vlr} {}

    void restore(Globals& glo) const {
        glo.w_vlr_liq = w_vlr_liq;
        glo.w_hrs_liq = w_hrs_liq;
        glo.w_vlr_pro = w_vlr_pro;
        glo.w_hrs = w_hrs;
        glo.w_vlr = w_vlr;
    }
};

struct Procedure {
    std::string_view code;
    void (*run)(Call&);
};

constexpr Procedure procedures[] = {
#define KAVRO_RESTRICTION(CODE, ...) {#CODE, __VA_ARGS__},
#include "restriction/restriction_list.inc"
#include "vosk/novelties.hpp"
#include "vosk/totals.hpp"
#undef KAVRO_RESTRICTION
};

}  // namespace

void rcall(Context& ctx) { Call{ctx}.rcall(); }

void run_procedure(Context& ctx, std::string_view code) { Call{ctx}.llamadoglobal(code); }

Call::Call(Context& context) : Routine{context} { set_trace_level(keys.whole("Debug")); }

double Call::period_hours() const { return tnm.dias_p * tnm.hrs_dia; }
double Call::periods_in(int days) const { return divide(days, tnm.dias_p); }

void Call::set_trace_level(int level) {
    trace_level_ = level;
    trace.turn(level != 0);
}

void Call::rcall() {
    trace(" ");
    trace(" Inicia Recall glo:w_vac ", glo.w_vac, " Tbc:Pol_Restric ", tbc.pol_restric, " Concepto ", tbc.concepto,
          " GLO:w_vlr_liq ", glo.w_vlr_liq, " RT:N_RCALL ", ctx.n_rcall, " Rt:Agrup_Cpt_BH ", agrup_cpt_bh_);
    if (ctx.n_rcall == 1) {
        glo.string = "";
        return;
    }
    if (respects_reported_value()) return;

    double result = 0;
    if (is_prorated_by_grouping()) {
        result = value_by_grouping();
    } else if (glo.w_vac == VacationState::several) {
        result = value_over_segments();
    } else {
        llamadoglobal(tbc.pol_restric);
        result = sum_of_rows();
    }
    trace_closing(" 2 Fin Recall Tbc:Pol_Restric ", result);
    trace(" ");

    if (result > 0) glo.w_vlr_liq = result;
    glo.string = result > 0 ? "1" : "";
}

bool Call::respects_reported_value() { return keys.text<5>("Rt:RsptNRep").is("S") && vosk::o_novrep(ctx) > 0; }

// An association with a period conditioner of its own always goes through its procedure.
bool Call::is_prorated_by_grouping() const {
    const bool conditioned_association = tbc.pol_period == "LQ012" && ase.cond_per > 0 && !ase.concepto.blank();
    return !agrup_cpt_bh_.blank() && !conditioned_association;
}

double Call::value_by_grouping() const {
    const double base_hours = vosk::o_baselq(ctx, agrup_cpt_bh_, vosk::Total::hours);
    const double value = base_hours > 0 ? divide(glo.w_vlr_liq * base_hours, period_hours()) : 0;
    trace(" w_Base_H$  ", base_hours, " Liquida ", glo.w_vlr_liq, " loc:Tiempo ", period_hours(), " GLOW_VLR_LIQ$ ",
          value, " CONTINUA# ", 0);
    return value;
}

// Each vacation is restricted as if it were the employee's only one, from the value and hours as they stood before the
// call, and the concept gets that value plus what each of them changed: chaining them would pay a concept several times
// its value while he is away. A vacation that is not paid takes the whole value off; the hours move only where a
// procedure moves them. State 9 without a segment pays nothing.
double Call::value_over_segments() {
    if (ctx.gloqvac.empty()) return 0;
    const Registers before{glo};
    double value = before.w_vlr_liq;
    double hours = before.w_hrs_liq;
    for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) {
        if (++regqvac_ == 1) copy_day_vector();
        before.restore(glo);
        glo.string = "1";
        llamadoglobal(tbc.pol_restric);
        value += sum_of_rows() - before.w_vlr_liq;
        hours += glo.w_hrs_liq - before.w_hrs_liq;
        qrcall_.clear();
    }
    glo.w_hrs_liq = hours;
    return value;
}

void Call::llamadoglobal(std::string_view code) {
    const Procedure* procedure =
        find_row(procedures, [&](const Procedure& p) { return equal_ignoring_case(p.code, code); });
    if (procedure == nullptr) {
        const std::string line =
            joined("Politica de Restricción ", code, " No encontrada ", " Liquidacion Concepto ", tbc.concepto);
        trace_always(line);
        return ctx.report.note(Undone::code_not_found, line);
    }
    procedure->run(*this);
}

// A policy that walks the segments itself calls the restriction with one of them as the current vacation.
const VacRow& Call::vacation() const {
    static const VacRow none;
    const std::vector<VacationSegment>& segments = ctx.gloqvac;
    if (in_segments()) return segments.at(static_cast<std::size_t>(regqvac_ - 1)).vac;
    if (segments.size() == 1) return segments.front().vac;
    const auto* current = find_row(segments, [&](const VacationSegment& s) { return s.vac.f_sal_r == glo.f_sal_r; });
    return current != nullptr ? current->vac : none;
}

void Call::finish(Verdict verdict) {
    if (verdict == Verdict::unpaid) glo.string = "";
    add_row(verdict);
}

void Call::add_row(Verdict verdict) { qrcall_.push_back({glo.w_vlr_liq, verdict, glo.string}); }

double Call::sum_of_rows() const {
    double sum = 0;
    trace(" RECORDS(QRCALL) ", qrcall_.size(), " Concepto ", tbc.concepto, " GLOW_VLR_LIQ$ ", sum, " Glo:String ",
          glo.string, " glo:W_NVP_EST ", glo.w_nvp_est);
    int number = 0;
    for (const Row& row : qrcall_) {
        const auto trace_row = [&](std::string_view label) {
            trace(label, number, " QRCALL:STRING ", row.string, " QRCALL:VerNov ", row.vernov, " QRCALL:w_Vlr_Liq ",
                  row.w_vlr_liq, " GLOW_VLR_LIQ$ ", sum);
        };
        ++number;
        trace_row(" 1.QRCALL# ");
        if (!row.counts()) continue;
        sum += row.w_vlr_liq;
        trace_row(" 2 QRCALL# ");
    }
    trace_closing(" 1 Fin Recall Tbc:Pol_Restric ", sum);
    return sum;
}

void Call::trace_closing(std::string_view label, double result) const {
    trace(label, tbc.pol_restric, " Concepto ", tbc.concepto, " GLOW_VLR_LIQ$ ", result, " Glo:String ", glo.string,
          " glo:W_NVP_EST ", glo.w_nvp_est);
}

}  // namespace kavro::restriction
