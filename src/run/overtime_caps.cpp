// The law limits the overtime of a day. Hours beyond a concept's cap leave its novelty and are paid as a bonus instead.
// The capped concepts share one allowance a day, which the first of them sets.
#include "run/keys.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

struct Cap {
    explicit Cap(const Keys& keys)
        : topediario{keys.whole("TopeDiario")},
          cptobono{keys.text<4>("CptoBono")},
          factor{keys.number("FactorCpt") / 100} {}

    // A cap that is not positive caps nothing, and so opens no allowance for the day: a later concept's would
    // otherwise start below 0 and pay more bonus hours than it has.
    bool caps() const { return topediario > 0 && !cptobono.blank(); }

    int topediario;    // hours a day; 0 or less for no cap
    Text<4> cptobono;  // the concept that pays the excess; blank for no cap
    double factor;     // of the hourly salary, for each hour of it
};

class OvertimeCaps : public Step {
public:
    using Step::Step;

    void apply() {
        trace(" REVISA_TOPE RECORDS(GLO:Tab_N) ", glo.n_nvn(), " LIQ:TOPEHEDIA ", settings.topehedia, " LIQ:TOPEHEPRD ",
              settings.topeheprd);
        if (settings.topehedia == 0 || settings.topeheprd == 0) return;

        std::ranges::stable_sort(glo.tab_n, {}, [](const NoveltyRow& row) {
            return std::pair{row.f_novedad, row.concepto.view()};
        });
        for (NoveltyRow& row : glo.tab_n) {
            const Cap cap{keys.of(row.concepto)};
            if (!cap.caps()) continue;
            if (row.f_novedad != day_) {
                day_ = row.f_novedad;
                allowance_ = cap.topediario;
            }
            rev_tope(row, cap);
        }

        std::ranges::stable_sort(glo.tab_n, {}, [](const NoveltyRow& row) {
            return std::tuple{row.concepto.view(), row.ccosto.view(), row.f_novedad};
        });
        int position = 0;
        for (const NoveltyRow& row : glo.tab_n) {
            trace(" ----REVISANDO XTABN# ", ++position, " TBN:Concepto ", row.concepto, " TBN:Horas ", row.horas,
                  " TBN:F_Novedad ", row.f_novedad);
        }
    }

private:
    void rev_tope(NoveltyRow& row, const Cap& cap) {
        if (allowance_ == 0) {
            row.fecha_inicio.date = row.f_novedad;
            liquida_bono(row, cap, row.horas);
            row.horas = 0;
            trace(" ACTUALIZANDO PUT POR CERO GLO:Tab_N TBN:HORAS ", row.horas);
        } else if (allowance_ < row.horas) {
            const double excess = row.horas - allowance_;
            row.horas = std::exchange(allowance_, 0);
            trace(" ACTUALIZANDO PUT GLO:Tab_N TBN:HORAS ", row.horas);
            liquida_bono(row, cap, excess);
        } else {
            allowance_ -= row.horas;
        }
    }

    // Stored at once, as an earning, unrounded and whatever the restrictions would say.
    void liquida_bono(const NoveltyRow& novelty, const Cap& cap, double hours) {
        const ConceptRow* own =
            find_row(glo.tab_c, [&](const ConceptRow& row) { return row.concepto == cap.cptobono; });
        tbc = own != nullptr ? *own : ConceptRow{};
        tbc.concepto = cap.cptobono;
        tbc.tipo = earning;
        tbc.redondeo = {};
        tbn = novelty;
        tbn.fecha_inicio.date = novelty.f_novedad;

        reset<ResultRegisters>(glo);
        glo.w_ccosto = emp.ccosto;
        glo.w_hrs_liq = hours;
        glo.w_vlr_liq = hours * glo.w_salh_act * cap.factor;
        trace(" LIQUIDAR CONCEPTO ", tbc.concepto, " TIPO ", tbc.tipo, " GLO:w_Vlr_Liq ", glo.w_vlr_liq,
              " wHrsCptLiq$ ", hours, " GLO:w_Salh_Act ", glo.w_salh_act, " wFctPag$ ", cap.factor);
        vosk::o_mvtliq(ctx);
    }

    Day day_;               // the day whose allowance is being used; a novelty without a date has no allowance
    double allowance_ = 0;  // hours still allowed on it
};

}  // namespace

void revisa_tope_extras(Run& run) { OvertimeCaps{run}.apply(); }

}  // namespace kavro::run
