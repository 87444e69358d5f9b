// LQ67S: a social-security contribution on the base of the whole month, less what the month has already paid.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/storing.hpp"

namespace kavro::social_security {
namespace {

class Contribution final : public Policy {
public:
    using Policy::Policy;

    void run() {
        const Restore table{tbc.tabla};
        tbc.factor = 0;
        {
            // A refund changes the concept's code, and the vacation steps may move the leave day.
            const Restore code{tbc.concepto};
            const Restore leave_day{glo.f_sal_r};
            if (!start_from_novelties()) liquidar();
            if (glo.w_vlr_liq > 0) store();
        }
        verifiqueama(step);
        tbc.factor = 0;
        clear_figures_for_the_writer();
    }

private:
    void liquidar() {
        if (!is_eligible(step)) return;
        choose_rate_table(step);

        const auto period = build_period_base(step);
        if (!period || !build_month_base(step, *period)) return;
        count_month_days(step);
        project_base(step);
        ctlingreso(step);
        basesintope(step);
        otrabase(step);
        basenosalar(step);

        sheet.salariomes = step.reduced(step.month_salary());
        if (!distribuye_qmes(step)) revisa_tope_aporte(step);
        revisa_dev();
    }

    // Turns a negative result into a refund, unless that comes to less than half a peso.
    void revisa_dev() {
        if (glo.w_vlr_liq >= 0) return;
        trace(" Valor a Devolver ", glo.w_vlr_liq);
        devol = refund(*this, RefundMessage::with_concept);
        if (devol && round_to(glo.w_vlr_liq, 1) == 0) glo.w_vlr_liq = 0;
    }

    // A refund is never restricted.
    void store() const {
        if (!devol && !passes_restriction()) return;
        vosk::o_mvtliq(ctx);
        verificatopeporvac(step);
    }

    void clear_figures_for_the_writer() {
        tbn.base = tbn.porcentaje = 0;
        tbn.fecha_inicio = tbn.fecha_final = {};
        tbn.porc_f_solidaridad = tbn.porc_f_subsistencia = 0;
        tbn.valor_f_solidaridad = tbn.valor_f_subsistencia = 0;
        tbn.sal_int = tbn.tipo_incapacidad = 0;
    }

    Worksheet sheet;
    const Step step{*this, sheet};
    bool devol = false;  // the result is a refund
};

}  // namespace

void lq67s(Context& ctx) { Contribution{ctx}.run(); }

}  // namespace kavro::social_security
