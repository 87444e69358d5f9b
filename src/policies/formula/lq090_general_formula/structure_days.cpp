// The days of the period that an employee spent in certain projects, areas, cost centres, jobs or departments.

#include <algorithm>
#include <array>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/structure.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::formula {
namespace {

class StructureDays : Routine {
public:
    explicit StructureDays(const Routine& owner) : Routine{owner} {}

    // Each change closes a spell in the unit that the employee had before it; the last spell runs to the period's end.
    double count() const {
        if (indice.blank()) return 0;

        double days = 0;
        const DtrvRow* last_change = nullptr;
        for (const DtrvRow& change : rows_of<DtrvRow>(ctx)) {
            if (change.entidad != "EMP" || change.indice != indice || change.fvigencia < glo.f_inicial) continue;
            if (change.fcambio > glo.f_final) break;
            last_change = &change;
            days += diaslab(change.datoindicea, {change.fcambio, change.fvigencia - 1});
        }
        const Day since = last_change != nullptr ? last_change->fvigencia : glo.f_inicial;
        return days + diaslab(indice_emp(last_change), {since, glo.f_final});
    }

private:
    // INDICE_EMP: the employee's unit now. Of any other index, only its changes tell.
    Text<20> indice_emp(const DtrvRow* last_change) const {
        if (indice.is("PROYECTO")) return emp.proyecto;
        if (indice.is("AREA")) return emp.area;
        if (indice.is("CCOSTO")) return emp.ccosto;
        if (indice.is("OFICIO")) return emp.oficio;
        if (indice.is("DEPTO")) return emp.dpto;
        return last_change != nullptr ? last_change->datoindice : Text<20>{};
    }

    // DIASLAB: the days of the period that a spell in a unit counts for.
    double diaslab(const Text<20>& unit, Span spell) const {
        const Span days = spell.within({glo.f_inicial, glo.f_final});
        if (days.empty() || !is_listed(unit.upper())) return 0;
        trace(" Indice ", indice, " Dato ", unit, " del ", days.from, " al ", days.to);
        if (diaslabr.blank()) return days.days();
        return std::max(vosk::o_diaslbnet(ctx, days.from, days.to, diaslabr), 0.0);
    }

    // A key may list several units, so the unit is looked for inside each.
    bool is_listed(const Text<20>& unit) const {
        return std::ranges::any_of(inddato, [&](const Text<20>& list) { return contains(list.upper(), unit); });
    }

    Text<20> indice = keys.text<20>("INDICE");      // the kind of unit
    Text<12> diaslabr = keys.text<12>("DiasLabR");  // day types that count; blank for calendar days
    // The units that count.
    std::array<Text<20>, 3> inddato{keys.text<20>("INDDATO1"), keys.text<20>("INDDATO2"), keys.text<20>("INDDATO3")};
};

}  // namespace

double proyecto(const Formula& formula) { return StructureDays{formula}.count(); }

}  // namespace kavro::formula
