// kavro show: a payslip for each employee, and the period's totals.

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <ranges>
#include <sstream>
#include <vector>

#include "host/host.hpp"

namespace kavro::console {
namespace {

// The label comes before three columns of numbers: hours, earnings and deductions.
constexpr std::size_t label_width = 42;
// The columns of numbers, widened when the largest of them would fill one.
struct Widths {
    int hours = 8;
    int amount = 17;
};
// Read by print_line and print_rule. show sets it once, before the first payslip, so that all
// payslips line up.
Widths widths;

// 1,300,000.00
std::string amount_text(double amount) {
    std::ostringstream digits;
    digits << std::fixed << std::setprecision(2) << std::abs(amount);
    std::string text = digits.str();
    // The last six characters are three digits and the decimals, so the first comma goes before
    // them: "1300000.00" has 10, giving places 4 and then 1. Working leftwards keeps the places
    // still to come valid. The signed size lets "5.00" start at -2 and get no comma.
    for (auto at = std::ssize(text) - 6; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), 1, ',');
    // Anything nearer zero rounds to 0.00, which would look wrong with a minus.
    return amount <= -0.005 ? '-' + text : text;
}

// A name or description that is too long is cut at the end of a word, where it has one.
std::string label_of(std::string_view text, std::size_t width) {
    if (width_of(text) <= width) return fitted(text, width);
    const std::string cut = fitted(text, width);
    const std::size_t word_end = cut.find_last_of(' ');
    // When a blank follows the cut, the last word is whole and stays. Otherwise, at width 10,
    // "Family subsidy" is cut to "Family sub" and then back to "Family".
    const bool word_follows = text.size() > cut.size() && text[cut.size()] != ' ';
    // A blank this near the start is the indent of a line, and cutting there would leave no label.
    if (!word_follows || word_end == std::string::npos || word_end <= 2) return cut;
    return fitted(cut.substr(0, word_end), width);
}

void print_line(const std::string& label, const std::string& hours, const std::string& earned,
                const std::string& deducted = {}) {
    std::ostringstream line;
    line << label_of(label, label_width) << std::setw(widths.hours) << hours << std::setw(widths.amount) << earned
         << std::setw(widths.amount) << deducted;
    const std::string text = line.str();
    // Blanks at the end are dropped. For a line of blanks alone the search gives npos, and npos +
    // 1 is 0, so an empty line is printed.
    std::cout << text.substr(0, text.find_last_not_of(' ') + 1) << '\n';
}

// With the least widths, 42 + 8 + 2 * 17 is 84; the indent takes 2 and leaves 82 dashes.
void print_rule() { std::cout << "  " << std::string(label_width + widths.hours + 2 * widths.amount - 2, '-') << '\n'; }

// Holds its own strings because show keeps every movement until the widths are known, after the
// callback has returned.
struct Movement {
    std::string employee;
    std::string name;
    std::string concept_code;
    std::string description;
    bool is_deduction;
    bool is_pending;
    double hours;
    double value;
};

struct Totals {
    double earnings = 0;
    double deductions = 0;

    void add(const Movement& movement) { (movement.is_deduction ? deductions : earnings) += movement.value; }

    // The net can be the widest: 0.00 earned and 100,000.00 deducted give -100,000.00, one
    // character more for the minus.
    std::size_t widest() const {
        return std::max(
            {amount_text(earnings).size(), amount_text(deductions).size(), amount_text(earnings - deductions).size()});
    }

    void print() const {
        print_rule();
        print_line("  Total", "", amount_text(earnings), amount_text(deductions));
        print_line("  Net pay", "", amount_text(earnings - deductions));
    }
};

// Control characters of the data are shown escaped: they would act on the terminal.
Movement shown(const kavro_movement& movement) {
    return {escaped(movement.employee),
            escaped(movement.name),
            escaped(movement.concept_),
            escaped(movement.description),
            movement.is_deduction != 0,
            movement.is_pending != 0,
            movement.hours,
            movement.value};
}

// Totals add up past any one amount, so they set the width. Two blanks keep a column off the one before it.
Widths widths_for(const std::vector<Movement>& movements) {
    std::map<std::string, Totals> payslips;
    Totals period;
    std::size_t widest = 0;
    std::size_t widest_hours = 0;
    for (const Movement& movement : movements) {
        widest = std::max(widest, amount_text(movement.value).size());
        widest_hours = std::max(widest_hours, amount_text(movement.hours).size());
        // A pending movement is printed, so its amounts are measured above, but it enters no
        // total, just as in Payslips::print.
        if (movement.is_pending) continue;
        payslips[movement.employee].add(movement);
        period.add(movement);
    }
    for (const auto& totals : payslips | std::views::values) widest = std::max(widest, totals.widest());
    widest = std::max(widest, period.widest());
    // A widest amount of 15 characters needs 17, the least width; one of 16 makes the column 18.
    const Widths least;
    return {std::max(least.hours, static_cast<int>(widest_hours) + 2),
            std::max(least.amount, static_cast<int>(widest) + 2)};
}

// Prints payslips one after another, with one open at a time. Add all messages first, then print
// each movement, then call finish once: a payslip is closed, with its totals and messages, only
// when the next employee comes or at the end.
class Payslips {
public:
    void add_message(const char* employee, const char* text) {
        // The key is escaped because Movement's code is, and print_messages looks messages up by
        // that.
        messages_[escaped(employee)].emplace_back(escaped(text));
    }

    // Movements come by employee.
    void print(const Movement& movement) {
        // Until the first payslip employee_ is empty, so a first movement with a blank code would
        // seem to belong to an open one; count_ tells them apart. An employee whose movements were
        // not together would get several payslips.
        if (count_ == 0 || employee_ != movement.employee) open_payslip(movement);

        const std::string label = "  " + fitted(movement.concept_code, 5) + movement.description;
        const std::string hours = movement.hours != 0 ? amount_text(movement.hours) : "";
        const std::string value = amount_text(movement.value);
        const bool deducted = movement.is_deduction;
        // " (pending)" takes ten characters, so the label is cut to leave room for it.
        print_line(movement.is_pending ? label_of(label, label_width - 10) + " (pending)" : label, hours,
                   deducted ? "" : value, deducted ? value : "");
        if (movement.is_pending) return;
        payslip_.add(movement);
        period_.add(movement);
    }

    void finish() {
        close_payslip();
        // Closing a payslip erases its messages, so those left belong to employees without
        // movements.
        while (!messages_.empty()) {
            // A copy, because print_messages erases the entry that holds this key. That erasure
            // also ends the loop.
            const std::string employee = messages_.begin()->first;
            std::cout << '\n' << employee << "  (no movements)\n";
            print_messages(employee);
        }
        if (count_ == 0) std::cout << "\nThere are no movements.\n";
        // With one employee the period's totals would repeat his payslip.
        if (count_ < 2) return;
        std::cout << '\n';
        print_line("All " + std::to_string(count_) + " employees", "", "Earnings", "Deductions");
        period_.print();
    }

private:
    void open_payslip(const Movement& movement) {
        // Must come before the fields change, since it prints the previous employee's totals and
        // messages.
        close_payslip();
        ++count_;
        employee_ = movement.employee;
        payslip_ = {};
        std::cout << '\n';
        print_line(employee_ + "  " + movement.name, "Hours", "Earnings", "Deductions");
    }

    void close_payslip() {
        if (count_ == 0) return;
        payslip_.print();
        print_messages(employee_);
    }

    void print_messages(const std::string& employee) {
        for (const std::string& text : messages_[employee]) std::cout << "  ! " << text << '\n';
        // The lookup above adds an empty entry for an employee without messages; left there,
        // finish would list him as having no movements.
        messages_.erase(employee);
    }

    std::map<std::string, std::vector<std::string>> messages_;
    std::string employee_;
    int count_ = 0;
    Totals payslip_;
    Totals period_;
};

}  // namespace

int show(const Options& options) {
    if (!open_period(options)) return report_failure();

    Payslips payslips;
    std::vector<Movement> movements;
    const char* const employee = options.employee.c_str();
    // The lambdas capture nothing, so they can serve as plain function pointers; what they fill
    // comes through the first argument.
    const auto add_message = [](void* to, const char* code, const char* text) {
        static_cast<Payslips*>(to)->add_message(code, text);
    };
    const auto take = [](void* to, const kavro_movement* movement) {
        static_cast<std::vector<Movement>*>(to)->push_back(shown(*movement));
    };

    std::cout << "Payroll type " << options.type << ", class " << options.payroll_class << ": " << options.year << '-'
              << options.month << ", period " << options.period << '\n';
    // Both lists are read whole before any payslip is printed, so a failure here leaves only the
    // heading written.
    if (kavro_list_messages(employee, add_message, &payslips) != KAVRO_DONE
        || kavro_list_movements(employee, take, &movements) != KAVRO_DONE) {
        return report_failure();
    }
    widths = widths_for(movements);
    for (const Movement& movement : movements) payslips.print(movement);
    payslips.finish();
    // Output may still be in the buffer, so a full disk could show only now; without the flush the
    // command would report success.
    if (std::cout.flush()) return KAVRO_DONE;
    std::cerr << "kavro: the payslips could not be written; check where the output goes\n";
    return KAVRO_FAILED;
}

}  // namespace kavro::console
