// Other modules (loans, shifts, absences...) send their novelties to a period in batches. Liquidating before they have
// done so leaves those novelties unpaid, so the user is told first.
#include "run/cycle.hpp"
#include "run/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/system_record.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

struct Module {
    std::string_view name;
    Text<2> VsyRow::*code;
};

constexpr Module loans{"PRESTAMOS", &VsyRow::envio_prest};
constexpr Module modules[] = {
    {"TURNO", &VsyRow::envio_turno},
    {"EMBARGOS", &VsyRow::envio_emb},
    {"INCAPACIDADES", &VsyRow::envio_incap},
    loans,
    {"AUXILIOS", &VsyRow::envio_aux},
    {"AUSENCIAS", &VsyRow::envio_aus},
    {"IMPORTACION/EXPORTACION", &VsyRow::envio_imp},
    {"LIQUIDACIONES DEFINITIVAS", &VsyRow::envio_vin},
    {"AJUSTE", &VsyRow::envio_aju},
    {"NOVEDADES PENDIENTES", &VsyRow::envio_pen},
    {"AHORROS", &VsyRow::envio_ahe},
};

// A batch counts for one module, even when several share its code: for loans, or else for the first.
std::string_view sender_of(const VsyRow& vsy, std::string_view envio) {
    const auto sent_it = [&](const Module& module) { return (vsy.*module.code).is(trimmed(envio)); };
    const Module* sender = sent_it(loans) ? &loans : find_row(modules, sent_it);
    return sender != nullptr ? sender->name : "";
}

}  // namespace

void verifica_envios(Run& run) {
    Step step{run};
    std::vector<std::string_view> senders;
    step.for_each_row("SELECT TEV.ENVIO FROM TEV WHERE " + of_period("TEV", step.glo),
                      [&](ResultRow& row) { senders.push_back(sender_of(step.vsy, row.text(0))); });

    std::string pending;
    for (const Module& module : modules) {
        if (std::ranges::count(senders, module.name) == 0) pending += joined(pending.empty() ? "" : ", ", module.name);
    }
    if (pending.empty()) return;

    const std::string text =
        joined("EXISTEN MODULOS PENDIENTES PARA GENERAR A NOMINA,  ESTOS SON: ||", pending, "||DESEA CONTINUAR");
    confirm(run.ctx, step.trace,
            {.name = question_names::pending_sendings,
             .caption = "REVISE POR FAVOR",
             .text = text,
             .web_line = {},
             .refusal = "Proceso no Continuado iniciando"});
}

}  // namespace kavro::run
