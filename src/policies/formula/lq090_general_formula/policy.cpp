// LQ090: a concept computed from a base, a percentage and an operation.

#include "policies/common/worker_grouping.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employee_records.hpp"
#include "vosk/novelties.hpp"

namespace kavro::formula {
namespace {

class GeneralFormula final : public BaseMethods {
public:
    using BaseMethods::BaseMethods;

    void run() {
        glo.w_vlr_liq = 0;
        glo.w_hrs_liq = 0;
        trace(" Inicio Liquidacion del Concepto ", tbc.concepto, " Politica LQ090");

        const bool was_reported = vosk::o_novrep(ctx) > 0;
        if (respetarnvn.is("V") && glo.w_hrs <= 0) return;

        const bool paid_as_reported = was_reported && respetarnvn.is("S", "I");
        take_novelties();
        if (paid_as_reported) {
            add_reported();
        } else {
            liquidar();
        }
        restar();
        if (has_result()) record(*this);
    }

private:
    // What the formula will add to. Under "L" and "V" an informed value replaces the reported one.
    void take_novelties() {
        if (respetarnvn.is("L", "V")) add_reported();
        if (respetarnvn.is("I")) store_informed_apart();
        if (respetarnvn.is("E")) start_from_informed();
        if (respetarnvn.is("P", "I", "E")) {
            glo.w_vlr_p = 0;
            glo.w_hrs_p = 0;
        }
        if (glo.w_vlr_p > 0) start_from_informed();
    }

    void add_reported() {
        glo.w_vlr_liq += glo.w_vlr;
        glo.w_hrs_liq += glo.w_hrs;
    }

    void start_from_informed() {
        glo.w_vlr_liq = glo.w_vlr_p;
        glo.w_hrs_liq = glo.w_hrs_p;
    }

    // The loan belongs to the informed movement, and not to the one computed after it.
    void store_informed_apart() {
        if (glo.w_vlr_p != 0 || glo.w_hrs_p != 0) post(tbc.concepto, tbc.tipo, glo.w_vlr_p, glo.w_hrs_p);
        glo.tbw.n_prestamo = "";
        tbn.n_prestamo = "";
    }

    void liquidar() {
        if (!applies()) return;

        const auto tpbase = keys.text<4>("TpBase");
        trace(" ****Agrup_Cpt_AC ", agrup_cpt_ac, " TpBase ", tpbase);
        if (agrup_cpt_ac.blank() && !tpbase.is("NET", "TIMP", "RETR", "FOMR")) return;

        // Read before the method, which may switch the concept's code.
        const double divisor = positive_or(keys.number("Divisor"), 100);
        const double porcentaje = positive_or(keys.number("Porcentaje") / divisor, 1);
        const auto operacion = keys.text<1>("Operacion");
        trace(" *******Inicia con TpBase ", tpbase, " Agrup_Cpt_AC ", agrup_cpt_ac, " Divisor ", divisor,
              " Porcentaje ", porcentaje, " F_FinAcu ", date_key("F_FinAcu"));

        const Outcome base = base_of(tpbase);
        if (!base) return;
        trace(" **Base de Pago ", base->value, " base horas ", base->hours);

        const double value = topemin(*this, base->value);
        if (denoised(value) <= 0) return;
        operate({value, base->hours}, operacion, positive_or(revporofi(*this) / divisor, porcentaje));
    }

    // Whether the concept is computed for this employee in this period.
    bool applies() {
        if (npag()) {
            trace(" Concepto no Liquidado  por ", keys.text<1>("Npag"));
            return false;
        }
        if (keys.text<4>("RevDTRV").is("S")) {
            structure_days = proyecto(*this);
            if (structure_days == 0) return false;
        }
        if (!passes_conditioner({.refusal = " No Liquidado por Condicionador "})) return false;
        return passes_employee_grouping();
    }

    bool passes_employee_grouping() const {
        const auto mnjagrupemp = keys.text<4>("MnjAgrupEmp");
        if (mnjagrupemp.is("O")) {
            const OgrRow* row = worker_grouping_row(ctx, tbc.agrup_trab);
            return row != nullptr && row->dato == tbc.dato;
        }
        // AgrupEmp only has to be set: it is compared with nothing.
        if (mnjagrupemp.is("S") && keys.text<20>("AgrupEmp").blank()) {
            trace(" Concepto no Liquidado  por Agrupacion ");
            return false;
        }
        return true;
    }

    // The percentage has been divided by Divisor already, so "%" takes a hundredth of what "*" does.
    void operate(Base base, const Text<1>& operacion, double porcentaje) {
        if (operacion == "/") {
            glo.w_vlr_liq += base.value / porcentaje;
        } else if (operacion == "*") {
            glo.w_vlr_liq += base.value * porcentaje;
        } else if (operacion == "%") {
            glo.w_vlr_liq += base.value * porcentaje / 100;
        } else if (operacion.is("F")) {
            glo.w_vlr_liq *= base.value;
        } else {
            glo.w_vlr_liq += base.value;
        }
        if (base.hours > 0) glo.w_hrs_liq += base.hours;
        trace(" glo:w_Vlr_Liq ", glo.w_vlr_liq, " Horas ", glo.w_hrs_liq, " Operacion ", operacion, " Porcentaje ",
              porcentaje);
    }

    // RESTAR: takes what the grouping AgrRestar has paid off the result, down to 0.
    void restar() {
        const double already_paid = current(keys.grouping("AgrRestar"));
        if (already_paid <= 0) return;
        glo.w_vlr_liq -= already_paid;
        if (denoised(glo.w_vlr_liq) <= 0) glo.w_vlr_liq = 0;
    }
};

}  // namespace

void lq090(Context& ctx) { GeneralFormula{ctx}.run(); }

}  // namespace kavro::formula
