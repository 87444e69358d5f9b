// A contract's expiry or a retirement may end the employee's period early. That day itself is still paid.
#include "run/route.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

class PeriodLimits : public Step {
public:
    using Step::Step;

    // True when it cut the period.
    bool manejovcmtoctr() {
        if (!expiry_) return false;
        if (expiry_ >= glo.f_final) {
            alert_of_coming_expiry();
            return false;
        }
        const bool cuts = expiry_ < glo.f_inicial ? expired_before_period() : expires_in_period();
        if (cuts) glo.f_final = expiry_;
        return cuts;
    }

    void ctrolret() {
        trace(" Control por Retiro Inicia ", emp.f_retiro, " Fecha Inicial del periodo ", glo.f_inicial,
              " Fecha final del periodo ", glo.f_final, " Ret# ", run.ret);
        if (!settings.pays_up_to_retirement() || run.ret != Retirement::in_period) return;
        if (!Span{glo.f_inicial, glo.f_final}.holds(emp.f_retiro)) return;

        if (glo.f_f == glo.f_final) glo.f_f = emp.f_retiro;
        glo.f_final = emp.f_retiro;
        trace(" Control por Retiro Fin ", emp.f_retiro, " Fecha final del periodo ", glo.f_final, " FECHA FINAL MES ",
              glo.f_f);
    }

private:
    // Once cut, the period ends before it begins, and no day of it is paid.
    bool expired_before_period() {
        if (!emp.estado.blank() || !settings.ctlvcmtctrant.is("S")) return false;
        vosk::o_creamg(ctx, joined("Vencimiento de Contrato Anteriores ", expiry_));
        trace_always(" Vencimiento de Contrato Anteriores ", expiry_, " Del Empleado ", emp.empleado);
        return true;
    }

    // "S" cuts, "M" leaves a message and "A" does both. With no control the whole period is paid.
    bool expires_in_period() {
        const Text<1>& control = settings.ctlvcmtctr;
        if (control.is("M", "A")) vosk::o_creamg(ctx, joined("Vencimiento de Contrato ", expiry_));
        if (!control.is("S")) trace_always(" Vencimiento de Contrato ", expiry_, " Del Empleado ", emp.empleado);
        if (!control.is("S", "M", "A")) {
            trace_always(" No existe ningun Control !!!! ATENCION SIN CONTROL por Vencimiento de Contrato en fecha ",
                         expiry_);
        }
        return control.is("S", "A");
    }

    // A fixed-term contract renews itself unless notice is given in time.
    void alert_of_coming_expiry() const {
        const Day horizon = glo.f_final + settings.diasvcmtctr;
        if (settings.diasvcmtctr <= 0 || horizon < expiry_) return;
        trace_always("----------------- ALERTA VENCIMIENTOS DE CONTRATO ---------- ");
        trace_always("");
        trace_always(" Para el empleado ", emp.empleado, ' ', emp.apellido, ' ', emp.nombre);
        trace_always(" Con Fecha de Vencimiento ", expiry_);
        trace_always(" El contrato se Vence el ", horizon);
        trace_always(" Esta por debajo de los ", settings.diasvcmtctr, " Dias  Especificados");
        trace_always(" , Por lo tanto : ");
        trace_always("");
        trace_always("----------- debe Hacer la Notificacion Correspondiente ---------- ");
    }

    Day expiry_ = emp.f_vcmt_contr;
};

}  // namespace

Day limit_period(Run& run) {
    PeriodLimits limits{run};
    const bool cut_by_contract = limits.manejovcmtoctr();
    limits.ctrolret();
    return cut_by_contract ? run.ctx.glo.f_final : Day{};
}

}  // namespace kavro::run
