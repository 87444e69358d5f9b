// In the collective-agreement cycle an employee is paid, under each agreement, for the days that he belonged to it.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/structure.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

class AgreementWindow : Step {
public:
    explicit AgreementWindow(const Step& caller) : Step{caller} {}

    // The changes to the EMP row are meant to last: the agreement's later concepts count from the same days.
    bool enter() {
        emp.ind_p_liq = "1";
        const bool left_before = empv.f_retiro && empv.f_retiro < glo.f_inicial;
        if (keys.text<4>("CnvPrest").is("S") || left_before || empv.f_antiguedad > glo.f_final) return false;

        if (sheet.rev_cnv) {
            apply_agreement_dates();
        } else {
            buscamb_dtrv();
        }
        return true;
    }

private:
    // Applies the agreement's dates when a change of structure took the employee into it or out of it.
    void buscamb_dtrv() {
        const auto index = sheet.estruc_cnv;
        if (index.blank()) return;
        for (const DtrvRow& change : rows_of<DtrvRow>(ctx)) {
            if (change.entidad != "EMP" || change.indice != index || change.fvigencia < glo.f_inicial) continue;
            if (change.fcambio > glo.f_final) break;
            if ((glo.convenio.is(change.datoindicea) || glo.convenio.is(change.datoindice))
                && apply_agreement_dates()) {
                sheet.estruc_cnv = "";
                sheet.rev_cnv = true;
            }
        }
    }

    // A part of a period is paid as a first liquidation is: day by day from its start. False when there is no such
    // part.
    bool apply_agreement_dates() {
        const bool joins = period().holds(empv.f_antiguedad);
        if (joins) glo.f_inicial = empv.f_antiguedad;
        const bool leaves = period().holds(empv.f_retiro);
        if (leaves) glo.f_final = empv.f_retiro;
        if (!joins && !leaves) return false;

        emp.ind_p_liq = "";
        emp.f_antiguedad = glo.f_inicial;
        return true;
    }

    const EmpvRow& empv = ctx.empv;
};

}  // namespace

bool enter_agreement_window(const Step& step) { return AgreementWindow{step}.enter(); }

bool revestuc_(const Step& step) {
    const EmpRow& emp = step.emp;
    const struct {
        std::string_view name;
        std::string_view value;
    } fields[] = {
        {"AREA", emp.area},
        {"CCOSTO", emp.ccosto},
        {"DEPTO", step.glo.dptoind},  // the EMP row holds the agreement's department by now
        {"GRUPO", emp.grupo},
        {"SUBGRUPO", emp.subgrupo},
        {"SECCION", emp.seccion},
        {"UBICACION", emp.ubicacion},
        {"NIVEL", emp.nivel},
        {"DIVISION", emp.division},
        {"SUBDIVISION", emp.subdivision},
        {"PROYECTO", emp.proyecto},
        {"OFICIO", emp.oficio},
        {"SUCURSAL", emp.suc_cia},
        {"TIPONOMINA", emp.tipo_nom},
        {"CLASENOMINA", emp.clase_nom},
        {"RELACIONSINDICAL", emp.rel_sindical},
        {"RELACIONLABORAL", emp.rel_laboral},
        {"CLASEEMPLEADO", emp.clase_emp},
        {"CONTRATOTRABAJO", emp.tp_contr},
    };
    const auto* field = find_row(fields, [&](const auto& row) { return step.sheet.estruc_cnv.is(row.name); });
    return field != nullptr && step.glo.convenio.is(field->value);
}

}  // namespace kavro::ordinary::basic_pay
