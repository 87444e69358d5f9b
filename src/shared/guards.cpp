/*
 * Changes shared registers for the length of a scope, and clears what belongs to one employee
 * before the next. The guards are built from Restore members, which copy the old value before
 * assigning a new one and put it back on destruction. The segment walk writes each segment's state
 * and dates into the globals as its iterator advances, while the reset empties caches, registers
 * and queues.
 */
#include "shared/guards.hpp"

#include "shared/context.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/vacation.hpp"

namespace kavro {

OtherConcept::OtherConcept(Context& ctx, std::string_view code) : OtherConcept{ctx, code, ctx.tbc.tipo} {}

// The new texts are copied first, since the arguments may be views of the concept row itself.
OtherConcept::OtherConcept(Context& ctx, std::string_view code, std::string_view type)
    : code_{ctx.tbc.concepto, Text<4>{code}}, type_{ctx.tbc.tipo, Text<1>{type}} {}

SavedResult::SavedResult(Context& ctx, double value, double hours)
    : value_{ctx.glo.w_vlr_liq, value}, hours_{ctx.glo.w_hrs_liq, hours} {}

MovedPeriod::MovedPeriod(Context& ctx) : period_{ctx.glo} {}

MovedPeriod::MovedPeriod(Context& ctx, const PeriodKey& key) : MovedPeriod{ctx} {
    // Assigns only the key's fields, after the delegated constructor has saved all the period
    // variables.
    static_cast<PeriodKey&>(ctx.glo) = key;
}

MovedPeriod::MovedPeriod(Context& ctx, const CprRow& period)
    : MovedPeriod{ctx, PeriodKey{period.tipo_nom, period.clase_nom, period.ano, period.mes, period.periodo}} {
    ctx.glo.f_inicial = period.f_ini;
    ctx.glo.f_final = period.f_fin;
}

SegmentWalk::SegmentWalk(Context& ctx) : ctx_{ctx}, state_{ctx.glo.w_vac} {}

SegmentWalk::Iterator::Iterator(Context& ctx) : ctx_{&ctx} { enter_segment(); }

const VacationSegment& SegmentWalk::Iterator::operator*() const { return ctx_->gloqvac[position_]; }

SegmentWalk::Iterator& SegmentWalk::Iterator::operator++() {
    ++position_;
    enter_segment();
    return *this;
}

// The size is read again at each test, so a body that reloads the queue changes where the walk
// ends.
bool SegmentWalk::Iterator::operator==(std::default_sentinel_t /*end*/) const {
    return position_ >= ctx_->gloqvac.size();
}

void SegmentWalk::Iterator::enter_segment() const {
    // With two segments, the second increment makes the position 2: nothing is entered, and the
    // dates of the segment at position 1 stay. An empty queue is not indexed either.
    if (*this == std::default_sentinel) return;
    const VacationSegment& segment = **this;
    ctx_->glo.w_vac = segment.w_vac;
    ctx_->glo.f_sal_r = segment.vac.f_sal_r;
    ctx_->glo.f_reg_r = segment.vac.f_reg_r;
}

namespace {

// His novelties and movements start empty, in the room that the employee before him left: most have as many, and
// every row that a list grows into is otherwise moved again for each employee.
void reset_keeping_room(EmployeeVariables& variables) {
    // Moved out first, because assigning a fresh object below would drop their buffers; clear
    // destroys the rows but keeps the capacity.
    std::vector<NoveltyRow> tab_n = std::move(variables.tab_n);
    std::vector<MovementRow> qmlq = std::move(variables.qmlq);
    tab_n.clear();
    qmlq.clear();
    variables = EmployeeVariables{};
    variables.tab_n = std::move(tab_n);
    variables.qmlq = std::move(qmlq);
}

}  // namespace

void reset_for_employee(Context& ctx) {
    ctx.per_employee.clear();
    reset_keeping_room(ctx.glo);
    reset<SalaryVariables>(ctx.glo);
    reset<VacationVariables>(ctx.glo);
    reset<ResultRegisters>(ctx.glo);
    reset<WorkingRegisters>(ctx.glo);
    ctx.glo.prim_vac = ctx.cnm.prim_vac;

    empty(ctx.ase);
    empty(ctx.lqe);
    empty(ctx.tbn);

    ctx.gloqvac.clear();
    ctx.qese.clear();
    ctx.qempc.clear();
    ctx.n_rcall = 0;
    ctx.w_vacx = VacationState::none;
    ctx.vectorfecha = DayVector{};
    ctx.locgrpprs = AverageKeys{};
    empty(ctx.affiliation);
    // The Sunday rows stay in place; only their marks go.
    for (SundayRow& sunday : ctx.qdomingo) sunday.clear_marks();
}

}  // namespace kavro
