#include "policies/common/sunday_control.hpp"

#include <algorithm>

#include "policies/common/keys.hpp"
#include "shared/routine.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

KAVRO_KEYS_READ_HERE(sunday_control);

namespace kavro {
namespace {

class SundayControl : Routine {
public:
    SundayControl(Context& context, const Tracer& callers, double hours_a_day, double working_day_factor)
        : Routine{context, callers},
          hours_a_day_{hours_a_day},
          hours_required_{positive_or(whole(keys.number("HorasCtl") * working_day_factor), 48)} {}

    int count(Span window) const {
        if (tracing()) {
            trace(" HorasCtl ", hours_required_, " DiashabSem ", working_days_, " DiasSem ",
                  positive_or(keys.whole("DiasSem"), 7), " diasLabDom ", working_types_, " TipDiaDom ", sunday_types_);
        }
        int lost = 0;
        for (const Day day : window) {
            if (!day.is_sunday()) continue;
            const int listed = times_listed(day);
            if (listed == 0) continue;
            const bool payable = is_payable(day);
            if (payable && week_falls_short(day)) lost += listed;
            trace(" QDOM:FECHA ", day, " QDOM:HRS ", payable ? hours_a_day_ : 0, " DOMREST# ", lost);
        }
        return lost;
    }

private:
    // A Sunday counts once for each letter of TipDiaDom that is its day type, and never when it is a holiday.
    int times_listed(Day sunday) const {
        const Text<1> type = vosk::o_tomtip(ctx, sunday).upper();
        if (type.blank() || vosk::ind_fest(ctx, sunday) == "S") return 0;
        const Text<5> letters = sunday_types_.blank() ? Text<5>{"D"} : sunday_types_.upper();
        return static_cast<int>(std::ranges::count(letters.view(), type.view().front()));
    }

    // A Sunday inside an absence, an incapacity or a vacation is already unpaid, and is not lost again.
    bool is_payable(Day sunday) const {
        const std::string_view types = working_types_.blank() ? "NDT" : working_types_.view();
        return hours_a_day_ > 0 && vosk::o_diaslbnet(ctx, sunday, sunday, types) > 0;
    }

    // The days of the week before the hire count as worked. Only day types coded in digits replace "NDA" here.
    bool week_falls_short(Day sunday) const {
        const Day first = sunday - working_days_;
        const std::string_view types = working_types_.number() > 0 ? working_types_.view() : "NDA";
        const int before_hire = std::max(0, emp.f_antiguedad - first);
        const double hours = (vosk::o_diaslbnet(ctx, first, sunday - 1, types) + before_hire) * hours_a_day_;
        trace(" LOC:FINI ", first, " LOC:FFIN ", sunday - 1, " LOC:DIASING ", before_hire, " HrsLab$ ", hours);
        return hours_required_ > hours;
    }

    double hours_a_day_;
    int hours_required_;
    int working_days_ = positive_or(keys.whole("DiashabSem"), 6);
    Text<5> sunday_types_ = keys.text<5>("TipDiaDom");
    Text<5> working_types_ = keys.text<5>("diasLabDom");
};

}  // namespace

int sundays_to_subtract(Context& ctx, const Tracer& trace, Span window, double hours_a_day, double working_day_factor) {
    return SundayControl{ctx, trace, hours_a_day, working_day_factor}.count(window);
}

}  // namespace kavro
