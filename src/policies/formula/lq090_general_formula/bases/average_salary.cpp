// Bases on the employee's average salary.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/averages.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// Starts the keys of an average afresh, with those that both methods read alike.
AverageKeys& start_average(const Formula& f) {
    const Keys& keys = f.keys;
    AverageKeys& average = f.ctx.locgrpprs = AverageKeys{};
    average.cptpag = f.tbc.concepto;
    average.debug = keys.whole("Debug");
    average.tipo_sal = keys.text<1>("Tipo_Sal");
    average.tipo_prom = keys.text<4>("Tipo_Prom");
    average.agrup_cpt_ba = f.agrup_cpt_ac;
    average.diaslrprm = keys.whole("Dias_Acu");
    average.agrup_cpt_bsv = keys.grouping("Agrup_Cpt_BsV");
    average.diasbsv = keys.whole("DiasBsV");
    average.ext_agrup = keys.grouping("Ext_Agrup");
    average.ext_aplic = keys.text<1>("Ext_APlic");
    average.extf_fin = f.date_key("ExtF_fin");
    average.ext_dias = keys.whole("Ext_dias");
    average.ext_fte = keys.text<1>("Ext_Fte");
    average.ext_div = keys.number("Ext_Div");
    return average;
}

double hourly_average(const Formula& f) {
    AverageKeys& average = start_average(f);
    average.clasesal = "H";
    average.f_fin = f.date_key("F_FinAcu");
    average.tipcld = f.tipcld();
    average.agrup_cpt_bh = f.agrup_cpt_bh;
    average.diaschgsal = f.keys.whole("Dias_Chg_Sal");
    average.fechabsv = f.date_key("FechaBsV");
    average.agrup_cpt_pry = "0";
    if (average.ext_aplic.blank()) average.ext_aplic = "B";
    return vosk::o_promsal(f.ctx, average);
}

// PROMEDIO: the average up to the end of last month. With AplicFactJor it is that of a full working day.
double promedio(const Formula& f) {
    const Keys& keys = f.keys;
    AverageKeys& average = start_average(f);
    average.clasesal = keys.text<1>("ClaseSal");
    average.f_fin = f.previous_month().to;
    average.tipcld = keys.text<1>("Calendario");
    if (average.tipcld.blank()) average.tipcld = f.nom.calendario;
    average.agrup_cpt_bh = keys.grouping("Agrup_Cpt_AH");
    average.diasmenos = keys.whole("DiasMenos");
    average.tipdmenos = keys.text<1>("TipDMenos");
    average.diasause = vosk::o_revape(f.ctx, keys.text<4>("TipAu"), f.date_key("Fi_Au"), f.date_key("Ff_Au"),
                                      keys.grouping("Agrup_Cpt_AU"));
    average.factor_bsv = keys.number("Factor_Bsv") / 10000;
    average.tipproy = keys.text<1>("tipProy");
    average.diaspry = keys.whole("DiasPry");
    average.agrup_cpt_pry = keys.grouping("Agrup_Cpt_Pry");
    average.por_exceso = keys.number("Por_Exceso") / 10000;
    average.vlrsub = keys.number("VlrSub");
    average.var_topsub = keys.whole("Var_TopSub");

    const double salary = vosk::o_promsal(f.ctx, average);
    return keys.text<4>("AplicFactJor").is("S") ? divide(salary, vosk::o_factor(f.ctx) * f.glo.hslfct) : salary;
}

}  // namespace

// SALP: the hours reported or informed for the concept, which the result holds already.
Outcome BaseMethods::hours_at_average_salary() {
    const double rate = hourly_average(*this);
    trace(" Promedio Hora ", rate, " Horas ", glo.w_hrs_liq);
    return Base{rate * glo.w_hrs_liq};
}

// CES: the table gives the taxable percentage of a severance payment by the average salary in UVT. Only a payment that
// is wholly exempt is posted under CptoNoGrav.
Outcome BaseMethods::taxable_severance() {
    const Target exempt = target("CptoNoGrav");
    const double severance = current(keys.grouping("CptoPago"));
    const double unit = uvt();
    if (exempt.code.blank() || unit <= 0 || severance <= 0) return no_result;

    const double salary = promedio(*this);
    trace(" Promedio Mes ", salary, " Valor UVT ", unit);
    const TimRow* row = range_row(tablaimp(), salary / unit, "Para salario ");
    if (row == nullptr) return no_result;
    if (row->var_imp_01 > 0) return Base{severance * row->var_imp_01 / 100};

    post_to(exempt, severance);
    return Base{};
}

}  // namespace kavro::formula
