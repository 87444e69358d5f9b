#include <strings.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "host/host.hpp"

namespace kavro::console {
namespace {

// Accepts a number within bounds, and writes it with the digits that the calendar has: 4 is month 04.
CLI::Validator number_of(std::size_t digits, int lowest, int highest) {
    const auto check = [=](std::string& text) -> std::string {
        const bool numeric =
            !text.empty() && text.size() <= digits && text.find_first_not_of("0123456789") == std::string::npos;
        if (!numeric || std::stoi(text) < lowest || std::stoi(text) > highest) {
            return "give a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
        }
        text.insert(0, digits - text.size(), '0');
        return {};
    };
    return {check, ""};
}

CLI::Validator code_of(std::size_t width) {
    const auto check = [=](const std::string& text) -> std::string {
        if (text.find_first_not_of(' ') != std::string::npos && width_of(text) <= width) return {};
        return "give from 1 to " + std::to_string(width) + " characters";
    };
    return {check, ""};
}

// A period's code is usually a number, but the calendar may hold any two characters.
std::string two_digits(const std::string& period) {
    return period.size() == 1 && period[0] >= '0' && period[0] <= '9' ? '0' + period : period;
}

void add_database(CLI::App& command, Options& options) {
    command
        .add_option("--db", options.database, "An SQLite file, or odbc: and a connection string; by default $KAVRO_DB")
        ->type_name("FILE")
        ->required(options.database.empty());
}

void add_period(CLI::App& command, Options& options) {
    add_database(command, options);
    command.add_option("--type", options.type, "Payroll type")->type_name("CODE")->required()->check(code_of(4));
    command.add_option("--class", options.payroll_class, "Payroll class")
        ->type_name("CODE")
        ->required()
        ->check(code_of(4));
    command.add_option("--year", options.year, "Year")
        ->type_name("YYYY")
        ->required()
        ->transform(number_of(4, 1801, 9999));
    command.add_option("--month", options.month, "Month")->type_name("MM")->required()->transform(number_of(2, 1, 12));
    command.add_option("--period", options.period, "Period of the month")
        ->type_name("NN")
        ->required()
        ->transform(two_digits)
        ->check(code_of(2));
}

void add_selection(CLI::App& command, Options& options) {
    const auto not_web = [](const std::string& field) -> std::string {
        return strcasecmp(fitted(field, 4).c_str(), "WEB ") == 0 ? "for a condition, use --where" : "";
    };
    const auto not_blank = [](const std::string& condition) -> std::string {
        return condition.find_first_not_of(' ') == std::string::npos ? "give a condition" : "";
    };
    auto* select = command.add_option("--select", options.select,
                                      "Only a range of a field (Area, Ccosto...), or of agreements (CONVENIO)");
    auto* from = command.add_option("--from", options.from, "First value of that range");
    auto* to = command.add_option("--to", options.to, "Last value of that range");
    select->type_name("FIELD")->check(code_of(20))->check(not_web)->needs(from, to);
    from->type_name("A")->check(code_of(20))->needs(select);
    to->type_name("B")->check(code_of(20))->needs(select);
    command.add_option("--where", options.where, "Only the employees for whom an SQL condition on EMP holds")
        ->type_name("CONDITION")
        ->check(not_blank)
        ->excludes(select);
}

CLI::App* add_init(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("init", "Create the payroll tables; never over existing ones");
    add_database(*command, options);
    command->add_flag("--sample", options.sample, "Fill them with the sample company");
    return command;
}

CLI::App* add_run(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("run", "Liquidate a period, all or nothing");
    add_period(*command, options);
    command->add_option("--kind", options.kind, "N normal, P vacations, V reported values, D additional, I first pay")
        ->type_name("KIND")
        ->transform(CLI::IsMember({"N", "P", "V", "D", "I"}, CLI::ignore_case).description(""))
        ->capture_default_str();
    command->add_option("--employee", options.employee, "Run one employee again")
        ->type_name("CODE")
        ->check(code_of(20));
    add_selection(*command, options);
    command->add_flag("--yes", options.yes, "Answer OK to every question");
    command->add_flag("--web", options.web, "Run as the web host, which is asked nothing");
    command->add_flag("--strict", options.strict,
                      "End with 4 when the run leaves anything undone; it is stored all the same");
    return command;
}

void add_show(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("show", "Print a period's payslips and messages");
    add_period(*command, options);
    command->add_option("--employee", options.employee, "Only this employee's")->type_name("CODE")->check(code_of(20));
}

CLI::App* add_trace(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("trace", "Print the last run's trace of an employee, in order");
    add_database(*command, options);
    command->add_option("--employee", options.employee, "The employee")
        ->type_name("CODE")
        ->required()
        ->check(code_of(20));
    command->add_option("--concept", options.concept_code, "Only the lines of this concept's filters and policy")
        ->type_name("CODE")
        ->check(code_of(4));
    return command;
}

int execute(int argc, char** argv) {
    Options options;
    if (const char* database = std::getenv("KAVRO_DB")) options.database = database;
    CLI::App app{"KAVRO liquidates Colombian payroll.", "kavro"};
    app.footer(
        "Exit status: 0 done, 1 failed, 2 usage, 3 declined, 4 done with --strict but something left undone, 5 "
        "whether the run was stored cannot be told.");
    app.require_subcommand(1);
    const CLI::App* init_command = add_init(app, options);
    const CLI::App* run_command = add_run(app, options);
    add_show(app, options);
    const CLI::App* trace_command = add_trace(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ExtrasError&) {
        // They are not repeated, as a connection string with its password may be among them.
        std::cerr << "kavro: some arguments were not expected; see --help\n";
        return usage_error;
    } catch (const CLI::ParseError& error) {
        std::cerr << "kavro: " << error.what() << "; see --help\n";
        return usage_error;
    }

    KAVRO_INIT(nullptr, nullptr);
    const int status = init_command->parsed()  ? init(options)
                     : run_command->parsed()   ? run(options)
                     : trace_command->parsed() ? trace(options)
                                               : show(options);
    KAVRO_KILL();
    return status;
}

}  // namespace
}  // namespace kavro::console

int main(int argc, char** argv) try {
    return kavro::console::execute(argc, argv);
} catch (const std::exception& failure) {
    std::cerr << "kavro: " << failure.what() << '\n';
    return KAVRO_FAILED;
}
