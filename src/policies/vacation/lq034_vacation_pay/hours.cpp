// The hours of one record, and the flags that paying it raises.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"

namespace kavro::vacation::lq034_vacation_pay {
namespace {

bool pays_money(const Record& record) {
    return record.pagvac == PayCode::money || record.pagvac == PayCode::extra_money;
}

}  // namespace

double VacationPay::hours_of(double days) const { return days * tnm.hrs_dia * work_.factor; }

// Puts the record's hours in the result and adds their value to it.
void VacationPay::liquidar(const Record& record) {
    if (has_integral_salary(ctx) && keys.text<4>("PagSalInt") != "S") {
        trace(" No Liquidado Por Salario Integral Variable = PagSalInt dieferente de  S ");
        return;
    }
    work_.factor = keys.text<4>("AplicJornada").is("N") ? 1 : vosk::o_factor(ctx);
    work_.history_factor = keys.text<1>("Aplic_Fact").is("S") ? glo.hslfct : 1;
    trace(" Fact$ ", work_.factor, " LOC:FactorHsl ", work_.history_factor);
    count_hours(record);

    if (record.wpprimav != PayCode::none) glo.w_prima_v = 1;
    if (record.in_money) glo.inddinero = glo.ind_dinero = "1";
    trace(" LIQUIDAR_ GLO:w_Hrs_Liq ", glo.w_hrs_liq, " GLO:w_Prima_V ", glo.w_prima_v, " GLO:Ind_Dinero ",
          glo.ind_dinero);

    // PagVaDi "C" takes days in money only for their flags.
    if (pays_money(record) && keys.text<4>("PagVaDi").is("C")) return;

    valausprimv(record);
    salario(record);
    liqdia31();
}

void VacationPay::count_hours(const Record& record) {
    if (pays_money(record)) {
        const double hours = settings_.aplicfactjor.is("S") ? hours_of(record.dias_din) : record.dias_din * tnm.hrs_dia;
        glo.w_hrs_liq = hours * work_.history_factor;
    } else if (settings_.pagadiast.is("S")) {
        glo.w_hrs_liq = hours_of(record.dias_vac) * work_.history_factor;
    } else if (!record.f_sal_r || !record.f_reg_r) {
        glo.w_hrs_liq = 0;  // a row of days in money has no time to count
    } else {
        const int february = febrero(record);
        glo.w_hrs_liq = hours_of(record.f_reg_r - record.f_sal_r + february) * work_.history_factor;
        trace(" Dias ", record.f_reg_r - record.f_sal_r, " sumdia# ", february, " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
        verificadia31(record);
        vertipodia(record, february);
    }
}

// ValAusPrimV "S": any absence in the year before the planned leave forfeits the vacation bonus.
void VacationPay::valausprimv(const Record& record) {
    if (glo.w_prima_v != 1 || !keys.text<5>("ValAusPrimV").is("S")) return;
    const auto kinds = keys.text<4>("TipAuPrim").upper();
    const auto grouping = keys.grouping("Agrup_Cpt_AUPrim").upper();
    if (kinds.is("", "N") || grouping.blank()) return;

    const Day planned = record.vac->f_sal_p;
    const Span year{std::max(anniversary(planned, planned.year() - 1), emp.f_antiguedad), planned - 1};
    const double absent = vosk::o_revape(ctx, kinds, year.from, year.to, grouping);
    trace(" VALAUSPRIMV del ", year.from, " al ", year.to, " Dias de Ausencia ", absent);
    if (absent > 0) glo.w_prima_v = 0;
}

}  // namespace kavro::vacation::lq034_vacation_pay
