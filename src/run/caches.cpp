// What a run reads once so that no employee has to: the Sundays, the open allowances and the type of each day.
#include "run/cycle.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"

namespace kavro::run {
namespace {

constexpr int days_around = 60;  // novelties and vacations reach this far beyond the period

// What glo.tab_d holds, so that employees of one calendar class share it.
struct LoadedDayTypes {
    Text<2> calendar_class;
    Span days;
};

// Each method here replaces its table whole and writes into ctx or glo, so the loader keeps
// nothing itself and a new one can be made for each call.
class CacheLoader : public Step {
public:
    using Step::Step;

    // The window opens 60 days before the start, so that a start of 1 March in a common year
    // reaches back to 31 December. Under shift dates each end is replaced separately, and a blank
    // one falls back on the period's own date.
    void cargadiasdomingos() {
        const Day from = (by_shift_dates() && cpr.fch_ini_tur ? cpr.fch_ini_tur : glo.f_inicial) - days_around;
        const Day to = by_shift_dates() && cpr.fch_fin_tur ? cpr.fch_fin_tur : glo.f_final;
        trace(" CARGADIASdomingos del FchIni$ ", from, " FchFnl$ ", to, " Liq:FecTiempo ", settings.fectiempo,
              " GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final, " CPR:FCH_INI_TUR ", cpr.fch_ini_tur,
              " CPR:FCH_FIN_TUR ", cpr.fch_fin_tur);

        ctx.qdomingo.clear();
        for (const Day day : Span{from, to}) {
            if (!day.is_sunday()) continue;
            // A week belongs to the Sunday that closes it: Sunday the 14th gives Monday the 8th.
            // Only the Sunday is tested against the window, so the first week may begin before it.
            const Day monday = day - 6;
            ctx.qdomingo.push_back({.fi = monday, .ff = day, .fdomingo = day, .tipdia = "D"});
            trace(" Grabando domingo para Qdomingo:fdomingo ", day, " Qdomingo:fi ", monday, " Qdomingo:ff ", day);
        }
        if (ctx.qdomingo.empty()) {
            trace_always("ATENCION NO EXISTE DIAS DOMINGOS ENTRE GLO:F_INICIAL ", glo.f_inicial, " Y EL GLO:F_FINAL ",
                         glo.f_final);
        }
    }

    void cargaaxe() {
        // Both are emptied before the setting is looked at, so a run that does not load allowances
        // finds none left over.
        ctx.qaxe.clear();
        ctx.qaxt.clear();
        if (settings.cargaraxe != "S") return;

        // An allowance stays open while ACUMULADO is below MONTO: 80 of 100 comes in, 100 of 100
        // does not. A NULL in either column fails the comparison and leaves the row out.
        ctx.qaxe = db.select<AxeRow>(
            "WHERE ACUMULADO < MONTO AND MONTO > 0"
            " AND EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.TIPO_NOM = ? AND EMP.CLASE_NOM = ?)"
            " ORDER BY N_AUXILIO",
            glo.tipo_nom, glo.clase_nom);
        trace(" RECORDS(QAXE) ", ctx.qaxe.size());
        ctx.qaxt = all_rows<AxtRow>(ctx);
        trace(" FIN CARGAAXE RECORDS(QAXT) ", ctx.qaxt.size());
    }

    void cargartab_d(const Text<2>& clasednh) {
        trace(" CargarTAB_D liq:CargaDNH ", settings.cargadnh, " LOC:CLASEDNH ", clasednh, " loc:FecTiempo ",
              settings.fectiempo);
        if (!settings.cargadnh.is("S")) return;

        const Span days = day_type_window();
        trace(" LOC:CLASEDNH ", clasednh, " FchIniTAB$ ", days.from, " FchFnlTAB$ ", days.to, " GLO:F_INICIAL ",
              glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
        auto& loaded = ctx.per_run.get<LoadedDayTypes>(ctx);
        if (loaded.calendar_class == clasednh && loaded.days.from == days.from && loaded.days.to == days.to) return;
        loaded = {clasednh, days};

        glo.tab_d.clear();
        // Every day first gets the system's default type, in date order without gaps. The position
        // is thus the distance from days.from, which the calendar rows below rely on to overwrite
        // their own day.
        for (const Day day : days) glo.tab_d.push_back({.fchdia = day, .tipdia = vsy.clase_dia});
        trace(" FILTRO DNH ", "CLASE ", clasednh, " F_NOHABIL ", days.from, " - ", days.to);
        for (const DnhRow& dnh : all_rows<DnhRow>(ctx)) {
            // The range has to be tested before the subtraction below, since a date outside the
            // window would index past the table.
            if (!days.holds(dnh.f_nohabil) || dnh.clase != clasednh) continue;
            glo.tab_d[static_cast<std::size_t>(dnh.f_nohabil - days.from)] = {dnh.f_nohabil, dnh.clase_dia,
                                                                              dnh.ind_fest};
            trace(" GRABANDO TAB_D TBD:FchDia ", dnh.f_nohabil, " TBD:TipDia ", dnh.clase_dia, " TBD:IND_FEST ",
                  dnh.ind_fest);
        }
    }

private:
    // Shifts are often paid in arrears, for dates other than the period's.
    bool by_shift_dates() const { return settings.fectiempo.is("S"); }

    // The window opens on 1 January of the year that the lead falls in. A period starting on 15
    // February leads back to 17 December, so the whole previous year is loaded; one starting on 15
    // March stays within its own year.
    Span day_type_window() const {
        const Day lead = (by_shift_dates() ? cpr.fch_ini_tur : glo.f_inicial) - days_around;
        const Day from = lead ? lead : glo.f_inicial;
        return {Day::of(from.year(), 1, 1), glo.f_final + days_around};
    }
};

}  // namespace

void load_caches(Run& run) {
    Context& ctx = run.ctx;
    vosk::o_cargarcpr(ctx);
    vosk::o_cargarcad(ctx);

    CacheLoader loader{run};
    loader.cargadiasdomingos();
    loader.cargaaxe();

    // With "E" each employee has the calendar of his vacation class, which the route loads.
    ctx.glo.tab_d.clear();
    loader.trace(" VSY:MNJ_Vacac ", ctx.vsy.mnj_vacac);
    if (!ctx.vsy.mnj_vacac.is("E")) loader.cargartab_d(ctx.glo.clase_nom);
}

// For a caller with a calendar class of its own. Asking again for the class and days already held
// costs no reload.
void cargartab_d(Run& run, const Text<2>& clasednh) { CacheLoader{run}.cargartab_d(clasednh); }

}  // namespace kavro::run
