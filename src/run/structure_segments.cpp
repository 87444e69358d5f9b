// An employee who moves inside the period (to another cost centre, say) is liquidated once for each place, so that each
// bears its share. A segment shows in his row as a short employment: its first day is his seniority date, and its last
// his contract's expiry. The policies and the contract control then prorate by those dates.
#include "run/cycle.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/structure.hpp"
#include "vosk/parameters.hpp"

namespace kavro::run {
namespace {

struct StructureField {
    std::string_view index;
    Text<20> EmpRow::*field;
};

constexpr StructureField structure_fields[] = {
    {"Ubicacion", &EmpRow::ubicacion},
    {"Area", &EmpRow::area},
    {"Ccosto", &EmpRow::ccosto},
    {"Depto", &EmpRow::dpto},
    {"Grupo", &EmpRow::grupo},
    {"SubGrupo", &EmpRow::subgrupo},
    {"Proyecto", &EmpRow::proyecto},
    {"Seccion", &EmpRow::seccion},
    {"Sucursal", &EmpRow::suc_cia},
    {"Producto", &EmpRow::producto},
    {"ClaseEmpleado", &EmpRow::clase_emp},
    {"Division", &EmpRow::division},
    {"SubDivision", &EmpRow::subdivision},
    {"Nivel", &EmpRow::nivel},
    {"Oficio", &EmpRow::oficio},
};

// An index that names no field sets nothing.
void place(EmpRow& employee, const Text<20>& index, const Text<20>& code) {
    const auto* known = find_row(structure_fields, [&](const StructureField& entry) { return index.is(entry.index); });
    if (known != nullptr) employee.*known->field = code;
}

// A time that the employee spent in an earlier place (QDTRV).
struct Stay {
    Span days;
    Text<20> place;
};

class StructureSegments : public Step {
public:
    using Step::Step;

    void liquidate() {
        trace("  ESTRUCT EMPLEADO ", emp.empleado, " EMP:CCOSTO ", emp.ccosto, " EMP:DPTO ", emp.dpto, " EMP:AREA ",
              emp.area);
        const std::vector<Stay> stays = revisadtrv_();
        trace(" RECORDS(QDTRV) ", stays.size());
        if (stays.empty()) {
            valiemp_(run);
        } else {
            liquidate_split(stays);
        }
    }

private:
    // FVIGENCIA is the first day in the new place. A stay with no day in the period has no last day there to stop its
    // pay at, so it must not become a segment.
    std::vector<Stay> revisadtrv_() {
        std::vector<Stay> stays;
        trace(" Liq:RevDTRV ", settings.revdrtv);
        if (!settings.revdrtv.is("S")) return stays;

        for (const DtrvRow& change : rows_of<DtrvRow>(ctx)) {
            if (!makes_segment(run, change)) continue;
            const Span days{change.fcambio, change.fvigencia - 1};
            stays.push_back({days, change.datoindicea});
            trace(" ADD QDTRV:FCAMBIO  ", change.fcambio, " QDTRV:FVIGENCIA ", days.to, " QDTRV:DATOINDICEA ",
                  change.datoindicea, " QDTRV:DATOINDICE ", change.datoindice);
        }
        return stays;
    }

    void liquidate_split(const std::vector<Stay>& stays) {
        const Restore split{glo.inddtrv, 1};
        const MovedPeriod period{ctx};
        const EmpRow own = emp;
        glo.f_final = run.dates_on_entry.to;

        EmpRow earlier = own;
        Segment segment = Segment::first;
        for (const Stay& stay : stays) {
            earlier.f_vcmt_contr = own.f_vcmt_contr;
            enter(earlier, stay);
            emp = earlier;
            trace_segment(" REGISTOR QDTRV A LIQUIDAR EMPLEADO ", stay.days.to);
            valiemp_(run, std::exchange(segment, Segment::later));
        }

        const auto lasts_to_the_end = [&](const Stay& stay) { return stay.days.to >= run.dates_on_entry.to; };
        if (std::ranges::none_of(stays, lasts_to_the_end)) liquidate_present_place(own, stays.back().days.to);
    }

    // A blank IND_P_LIQ has the policies pay from the seniority date, as they do a new employee.
    void enter(EmpRow& employee, const Stay& stay) {
        glo.f_inicial = run.dates_on_entry.from;
        if (run.dates_on_entry.holds(stay.days.from)) {
            glo.f_inicial = employee.f_antiguedad = stay.days.from;
            employee.ind_p_liq = {};
            trace(" CAMBIO EMP:Ind_P_Liq EMPLEADO POR DTRV ", employee.empleado, " EMP:F_ANTIGUEDAD ",
                  employee.f_antiguedad, " GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
        }
        if (Span{glo.f_inicial, glo.f_final}.holds(stay.days.to)) employee.f_vcmt_contr = stay.days.to;
        place(employee, settings.estrucdtrv, stay.place);
        buscar_dtup(employee, stay.place);
    }

    // In a hierarchy the place brings others with it: a cost centre its department, say.
    void buscar_dtup(EmpRow& employee, const Text<20>& codigopapa) {
        const Text<20>& index = settings.estrucdtrv;
        const TrcRow* trc = find_row(all_rows<TrcRow>(ctx), [&](const TrcRow& row) {
            return row.compania == glo.ciausr && row.indice.is(index);
        });
        const Text<1> indjerarquia = trc != nullptr ? trc->indjerarquia : Text<1>{};
        trace(" BUSCAR_DTUP ESTRUCTURA ", index, " INDJERARQUIA ", indjerarquia, " LOC:CODIGOPAPA ", codigopapa,
              " EMP:DIVISION ", employee.division);
        if (indjerarquia != "1") return;

        trace(" FILTRADO DTUP ", "COMPANIA ", glo.ciausr, " INDICEPAPA ", index, " CODIGOPAPA ", codigopapa);
        for (const DtupRow& link : all_rows<DtupRow>(ctx)) {
            const bool is_child =
                link.codigopapa == codigopapa && link.compania == glo.ciausr && link.indicepapa.is(index);
            if (is_child && vosk::verdtr(ctx, link.indicehijo)) place(employee, link.indicehijo, link.codigohijo);
        }
        trace(" EMP:CCOSTO ", employee.ccosto, " EMP:DPTO ", employee.dpto, " EMP:AREA ", employee.area);
    }

    void liquidate_present_place(const EmpRow& own, Day ufecha) {
        trace(" BUSCAR EL ULTIMO REGISTRO ");
        glo.f_inicial = run.dates_on_entry.from;
        emp = own;
        emp.f_antiguedad = ufecha + 1;
        trace_segment(" ULTIMO REGISTRO A LIQUIDAR EMPLEADO ", ufecha);
        if (run.dates_on_entry.holds(emp.f_antiguedad)) {
            emp.ind_p_liq = {};
            trace_segment(" CAMBIO EMP:Ind_P_Liq EMPLEADO ", ufecha);
        }
        valiemp_(run, Segment::later);
    }

    void trace_segment(std::string_view label, Day ufecha) const {
        trace(label, emp.empleado, " EMP:F_ANTIGUEDAD ", emp.f_antiguedad, " EMP:F_VCMT_CONTR ", emp.f_vcmt_contr,
              " GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " EMP:CCOSTO ", emp.ccosto, " EMP:DPTO ", emp.dpto, " EMP:AREA ", emp.area, " EMP:SUBGRUPO ",
              emp.subgrupo, " LOC:UFECHA ", ufecha);
    }
};

}  // namespace

bool makes_segment(const Run& run, const DtrvRow& change) {
    return change.entidad == "EMP" && change.indice.is(run.settings.estrucdtrv)
        && Span{change.fcambio, change.fvigencia - 1}.overlaps(run.dates_on_entry);
}

void liquidate_in_segments(Run& run) { StructureSegments{run}.liquidate(); }

}  // namespace kavro::run
