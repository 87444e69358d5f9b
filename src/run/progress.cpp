/*
 * Keeps the progress record that the host displays, and puts the run's questions to the user.
 * Counts of expected and checked employees give the share done and a time estimate, and the show
 * functions send the record to the host after changing it. confirm returns when the run may go on
 * and throws Declined when the user refuses.
 */
#include "run/progress.hpp"

#include "run/driver.hpp"
#include "shared/dialogs.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::run {
namespace {

constexpr std::size_t status_width = 35;
constexpr int per_mille = 1000;
constexpr int hundredths_a_day = 24 * 60 * 60 * 100;

void estimate_time(Context& ctx) {
    Progress& progress = ctx.progress;
    progress.hrafnl = ctx.host.time_of_day();
    progress.hrattl = time_between(progress.hraini, progress.hrafnl);
    // Scales the elapsed time to all the expected employees: 3000 hundredths for 50 of 200 gives
    // 12000, a total of two minutes and not the time left. The product is taken as a double
    // because it can exceed an int.
    progress.numero = whole(divide(static_cast<double>(progress.hrattl) * progress.horas, progress.valores));
}

}  // namespace

void show_stage(Context& ctx, std::string_view text) {
    ctx.progress.nmbemp = text;
    ctx.host.display(ctx.progress);
}

void show_status(Context& ctx, std::string_view text) {
    ctx.progress.dsccpt = left(text, status_width);
    ctx.host.display(ctx.progress);
}

void restart_count(Context& ctx) {
    Progress& progress = ctx.progress;
    progress.regemp = progress.valores = progress.horas = progress.variable = 0;
}

void expect_employees(Context& ctx, std::size_t count) {
    ctx.progress.horas += static_cast<int>(count);
    ctx.host.display(ctx.progress);
}

void count_checked(Context& ctx) {
    Progress& progress = ctx.progress;
    ++progress.valores;

    // Segments and alias periods are counted too, so the count may pass the number expected.
    const int done =
        std::min(per_mille, whole(divide(static_cast<double>(progress.valores) * per_mille, progress.horas)));
    // The share is in thousandths, so with 5000 employees the clock is read about once in five.
    // The count was raised first, so the estimate never divides by zero on this path.
    if (done != progress.regemp) estimate_time(ctx);  // the clock is too slow to read for every employee
    progress.regemp = done;
    show_stage(ctx, joined(ctx.emp.apellido, ' ', ctx.emp.nombre));
}

void count_liquidated(Context& ctx) {
    ++ctx.progress.variable;
    ctx.host.display(ctx.progress);
}

// One second before midnight is 8639900; from there to 200 gives 300. Without the added day the
// difference would be negative.
int time_between(int start, int end) { return (end - start + hundredths_a_day) % hundredths_a_day; }

void confirm(Context& ctx, const Tracer& trace, const Question& question) {
    if (is_web_host(ctx)) return trace.always(question.web_line);
    if (ctx.host.ask_named(question.name, question.caption, question.text)) return;

    // The status must be set before the trace, since trace_return writes the dsccpt field that it
    // fills, cut to 35 characters.
    show_status(ctx, question.refusal);
    trace_return(ctx, trace);
    throw Declined{};
}

void confirm_replacing(Context& ctx, const Tracer& trace, Question question, long employees, long not_paid_again) {
    const auto employees_of = [](long count) { return joined(count, count == 1 ? " empleado" : " empleados"); };
    const std::string_view not_again =
        not_paid_again == 1 ? " que no se vuelve a liquidar" : " que no se vuelven a liquidar";
    std::string whom = employees_of(employees);
    if (not_paid_again > 0 && employees == 0) whom = joined(employees_of(not_paid_again), not_again);
    // With 3 and 2 the text reads "3 empleados y 2 más que no se vuelven a liquidar"; with 0 and 1
    // it is "1 empleado que no se vuelve a liquidar".
    if (not_paid_again > 0 && employees > 0) whom = joined(whom, " y ", not_paid_again, " más", not_again);
    const std::string text = joined(question.text, " (", whom, ")");
    // question.text is only a view, so the local string must live until confirm has returned.
    question.text = text;
    confirm(ctx, trace, question);
}

void trace_return(const Context& ctx, const Tracer& trace) { trace(" Glo:DscCPT ", ctx.progress.dsccpt, " RETURN"); }

}  // namespace kavro::run
