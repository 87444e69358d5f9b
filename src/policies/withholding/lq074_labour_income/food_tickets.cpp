// Food tickets are free of tax up to a cap, for an employee whose salary is under another.

#include "policies/common/integral_salary.hpp"
#include "policies/withholding/lq074_labour_income/withholding.hpp"

namespace kavro::withholding {
// False when the month has no salary or no tickets to control.
bool Withholding::gather_tickets() {
    groupings.agrbasetiket = keys.grouping("AgrBaseTiket");
    groupings.agruptiket = keys.grouping("AgrupTiket");
    if (groupings.agruptiket.blank()) return false;

    tickets.salary_cap = uvt_cap("TopSalTiket", statute::food_tickets_salary(glo.f_final));
    tickets.cap = uvt_cap("TopTiket", statute::food_tickets_a_month(glo.f_final));
    tickets.salary = base_agr(groupings.agrbasetiket);
    if (keys.text<1>("Fact_Pres").is("S")) tickets.salary = salary_part(ctx, tickets.salary, "S");
    if (tickets.salary <= 0) return false;

    tickets.paid = base_agr(groupings.agruptiket);
    trace(" BaseTik$ ", tickets.salary, " wVlrTicket$ ", tickets.paid);
    return tickets.paid > 0;
}

// What the month still has to post under Cpt_Tik, or to take back; nothing when no tickets count or a key is missing.
std::optional<double> Withholding::busca_pagtik(double counted) const {
    const Text<4> posted = keys.grouping("Agrup_Tik");
    const bool configured = !posted.blank() && !keys.text<4>("Cpt_Tik").blank() && !keys.text<4>("Dev_Tik").blank();
    if (!configured || tickets.to_post <= 0 || counted <= 0) return std::nullopt;
    return tickets.to_post - posted_in_month(posted);
}

void RecordedWithholding::ticket() {
    const Text<1> control = keys.text<1>("CtrolTiket");
    if (!control.is("S", "D", "C") || !gather_tickets()) return;

    double untaxed = tickets.paid;  // what leaves the ordinary income
    double counted = tickets.paid;
    double within_cap = 0;
    if (tickets.salary > tickets.salary_cap) {
        if (posts_excess_only()) untaxed = counted = 0;
        tickets.to_post = tickets.above_cap = tickets.paid;
    } else if (tickets.paid > tickets.cap) {
        untaxed = within_cap = tickets.cap;
        tickets.above_cap = tickets.paid - tickets.cap;
        tickets.to_post = counted = posts_excess_only() ? tickets.above_cap : tickets.cap;
    } else {
        within_cap = tickets.paid;
    }
    post_tickets(counted);
    income.ordinary -= untaxed;

    if (control.is("C")) {
        tickets.above_cap = post_ticket_part(tickets.above_cap, "Cpt_TikST", "Dev_TikST", "Agrup_TikST");
        post_ticket_part(within_cap, "Cpt_TikCT", "Dev_TikCT", "Agrup_TikCT");
    } else {
        tickets.to_post -= counted;
        if (repeats_ticket_posting()) post_tickets(counted);
    }
}

void RecordedWithholding::post_tickets(double counted) const {
    if (const auto pending = busca_pagtik(counted)) {
        post_difference(*pending, earning, keys.text<4>("Cpt_Tik"), keys.text<4>("Dev_Tik"));
    }
}

// Brings the month's postings of one part of the tickets to its amount, and gives what that took.
double RecordedWithholding::post_ticket_part(double amount, Key code, Key refund_code, Key grouping) const {
    const Text<4> posting = keys.text<4>(code);
    const Text<4> refund = keys.text<4>(refund_code);
    const Text<4> posted = keys.grouping(grouping);
    if (posting.blank() || refund.blank() || posted.blank()) return amount;
    const double pending = amount - posted_in_month(posted);
    post_difference(pending, earning, posting, refund);
    return pending;
}

}  // namespace kavro::withholding
