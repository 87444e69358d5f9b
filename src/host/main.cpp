/*
 * Turns the command line into one call of init, run, show or trace. The add_ functions bind each
 * subcommand's options to one shared Options, and their checks and transforms refuse or normalise
 * values while CLI11 parses. When parsing fails, usage_fault looks through what the parser left
 * over for a misspelt subcommand or option and suggests the nearest known name by edit distance.
 * After a successful parse, execute calls KAVRO_INIT, the chosen command and KAVRO_KILL, and the
 * command's status becomes the exit status.
 */
#include <strings.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace kavro::console {
namespace {

// Accepts a number within bounds, and writes it with the digits that the calendar has: 4 is month 04.
CLI::Validator number_of(std::size_t digits, int lowest, int highest) {
    // Takes the text by reference so that the padding reaches the option. Attach it with
    // transform: CLI11's check would throw the change away.
    const auto check = [=](std::string& text) -> std::string {
        const bool numeric =
            !text.empty() && text.size() <= digits && text.find_first_not_of("0123456789") == std::string::npos;
        // The test of length and digits must come first: stoi would throw on an empty text or a
        // number too long for an int.
        if (!numeric || std::stoi(text) < lowest || std::stoi(text) > highest) {
            return "give a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
        }
        // With two digits, "4" gets one zero and becomes "04"; "12" gets none.
        text.insert(0, digits - text.size(), '0');
        return {};
    };
    return {check, ""};
}

// Refuses an empty text and one of blanks alone, since find_first_not_of finds nothing in either.
// The length is what width_of counts, not the number of bytes.
CLI::Validator code_of(std::size_t width) {
    const auto check = [=](const std::string& text) -> std::string {
        if (text.find_first_not_of(' ') != std::string::npos && width_of(text) <= width) return {};
        return "give from 1 to " + std::to_string(width) + " characters";
    };
    return {check, ""};
}

// A period's code is usually a number, but the calendar may hold any two characters.
std::string two_digits(const std::string& period) {
    // "3" becomes "03"; "A" and "12" stay as they are.
    return period.size() == 1 && period[0] >= '0' && period[0] <= '9' ? '0' + period : period;
}

// Since --db is bound to options.database, leaving it out keeps the value already there; it is
// required only when there is none.
void add_database(CLI::App& command, Options& options) {
    command
        .add_option("--db", options.database,
                    "An SQLite file, a postgresql:// address, or odbc: and a connection string; by default $KAVRO_DB")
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
    // CLI11 runs a transform before the checks, so "3" is padded and then accepted, while "123"
    // passes through two_digits unchanged and is refused.
    command.add_option("--period", options.period, "Period of the month")
        ->type_name("NN")
        ->required()
        ->transform(two_digits)
        ->check(code_of(2));
}

// A range is whole or absent: each of its ends needs --select, which needs both. Excluding
// --select from --where is therefore enough to keep the whole range out.
void add_selection(CLI::App& command, Options& options) {
    // WEB is what selection_of sends in the field's place for --where, so it cannot be given as a
    // field. Four characters are compared, so "web" is refused but "WEBB" is not.
    const auto not_web = [](const std::string& field) -> std::string {
        return strcasecmp(fitted(field, 4).c_str(), "WEB ") == 0 ? "for a condition, use --where" : "";
    };
    // selection_of knows a condition by its not being empty, so an empty one would be dropped
    // without a word and the run would go on unfiltered.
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

// The subcommand belongs to app; the pointer lets execute ask afterwards whether it was the one
// parsed.
CLI::App* add_init(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("init", "Create the payroll tables; never over existing ones");
    add_database(*command, options);
    command->add_flag("--sample", options.sample, "Fill them with the sample company");
    return command;
}

CLI::App* add_run(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("run", "Liquidate a period, all or nothing");
    add_period(*command, options);
    // As a transform, IsMember replaces what was typed with its own spelling: "n" is stored as
    // "N".
    command->add_option("--kind", options.kind, "N normal, P vacations, V reported values, D additional, I first pay")
        ->type_name("KIND")
        ->transform(CLI::IsMember({"N", "P", "V", "D", "I"}, CLI::ignore_case).description(""))
        ->capture_default_str();
    // A code here also makes set_variables set KAVRO_TIPPRC to "R".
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

// Returns no pointer: execute falls back to show when none of the others was parsed.
void add_show(CLI::App& app, Options& options) {
    CLI::App* command = app.add_subcommand("show", "Print a period's payslips and messages");
    add_period(*command, options);
    command->add_option("--employee", options.employee, "Only this employee's")->type_name("CODE")->check(code_of(20));
}

// Edits from one to the other, a swap of two neighbours counting as one, in any case: "peroid" is 1 from "period".
std::size_t distance(std::string_view from, std::string_view to) {
    // tolower is undefined for a negative char, hence the casts.
    const auto same = [&](std::size_t i, std::size_t j) {
        return std::tolower(static_cast<unsigned char>(from[i])) == std::tolower(static_cast<unsigned char>(to[j]));
    };
    // d[i][j] is the least number of edits from the first i characters of one to the first j of
    // the other.
    std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    // Against an empty text, i characters take i deletions, and below, j take j insertions. This
    // also settles the case where a whole argument is empty.
    for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        for (std::size_t j = 1; j <= to.size(); ++j) {
            // In order: drop a character, add one, or replace one, which is free when the two are
            // the same.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(i - 1, j - 1) ? 0 : 1)});
            // For "peroid" and "period" at i = j = 5, "oi" and "io" cross, so d[3][3] + 1 gives 1
            // where replacing gives 2; the final "d" matches and keeps 1. The guards keep i - 2
            // and j - 2 from wrapping.
            if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[from.size()][to.size()];
}

// For a name of dashes alone the search gives npos, which substr would throw on; min turns it into
// an empty result.
std::string_view without_dashes(std::string_view name) {
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

// The valid name nearest to a mistyped one, when it is a slip of a few letters (a letter in three, or one in a short
// name, but never the whole name); blank otherwise.
std::string nearest(std::string_view word, const std::vector<std::string>& names) {
    std::string found;
    std::size_t least = std::string::npos;
    for (const std::string& name : names) {
        const std::string_view letters = without_dashes(name);
        const std::size_t apart = distance(without_dashes(word), letters);
        // "period" has six letters, so up to 2 edits are close; for "db" a third is 0 and is
        // raised to 1. The second test keeps a one-letter name from matching every other letter.
        const bool close = apart <= std::max<std::size_t>(1, letters.size() / 3) && apart < letters.size();
        // Strictly less, so the first of equally near names wins.
        if (close && apart < least) {
            least = apart;
            found = name;
        }
    }
    return found;
}

// CLI11 keeps names without their dashes; they are put back so that a suggestion reads as it is
// typed.
std::vector<std::string> option_names(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

// The empty filter lists every subcommand; without an argument the call would list only those
// parsed.
std::vector<std::string> subcommand_names(CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
    return names;
}

// A lone "-" is not an option, and the size test keeps front() off an empty text.
bool is_option(const std::string& argument) { return argument.size() > 1 && argument.front() == '-'; }

// A word that names nothing else: a connection string, with its password, is never one.
bool is_plain_word(const std::string& word) {
    return std::ranges::all_of(
        word, [](char sign) { return std::isalnum(static_cast<unsigned char>(sign)) || sign == '-' || sign == '_'; });
}

// "unknown option --peroid (did you mean --period?)"; blank for a word that is not plain.
std::string unknown(std::string_view what, const std::string& word, const std::vector<std::string>& names) {
    if (!is_plain_word(word)) return {};
    const std::string close = nearest(word, names);
    return "unknown " + std::string{what} + ' ' + word + (close.empty() ? "" : " (did you mean " + close + "?)");
}

// An option or subcommand that the parser did not know, and the nearest one that it knows; blank when what it did not
// expect was something else, which is not repeated.
std::string unknown_argument(CLI::App& app) {
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    // "rnu" left over with no subcommand parsed gives "unknown subcommand rnu (did you mean
    // run?)".
    if (parsed.empty() && !app.remaining().empty() && !is_option(app.remaining().front()))
        return unknown("subcommand", app.remaining().front(), subcommand_names(app));

    // CLI11 keeps leftovers with the subcommand that met them, and its own options are the ones to
    // compare with.
    CLI::App& command = parsed.empty() ? app : *parsed.front();
    const std::vector<std::string> extras = command.remaining();
    // The value after an unknown option may be left over too, so the first leftover with a dash is
    // taken.
    const auto option = std::ranges::find_if(extras, is_option);
    if (option == extras.end()) return {};
    // "--peroid=03" is cut to "--peroid": the value is not repeated, and its '=' would make the
    // word not plain. Without '=' the whole is kept.
    return unknown("option", option->substr(0, option->find('=')), option_names(command));
}

// What was wrong with the arguments. A misspelt option comes first: the option that it was meant to be is missing
// because of it.
std::string usage_fault(CLI::App& app, const CLI::ParseError& error) {
    if (std::string misspelt = unknown_argument(app); !misspelt.empty()) return misspelt;
    // The parser's own message would list the leftovers, among which a connection string may be.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return "some arguments were not expected";
    return error.what();
}

CLI::App* add_trace(CLI::App& app, Options& options) {
    CLI::App* command =
        app.add_subcommand("trace", "Print a run's trace of an employee, in order; by default the last");
    add_database(*command, options);
    command->add_option("--employee", options.employee, "The employee")
        ->type_name("CODE")
        ->required()
        ->check(code_of(20));
    command->add_option("--concept", options.concept_code, "Only the lines of this concept's filters and policy")
        ->type_name("CODE")
        ->check(code_of(4));
    // Zero is refused because trace reads a number that is not above 0 as none given, and takes
    // the last run.
    command->add_option("--run", options.trace_run, "An earlier run, by its number")
        ->type_name("N")
        ->check(CLI::PositiveNumber.description(""));
    return command;
}

int execute(int argc, char** argv) {
    Options options;
    // Must come before the subcommands are added, since add_database decides from it whether --db
    // is required. getenv gives null for an unset variable, which a string cannot be assigned.
    if (const char* database = std::getenv("KAVRO_DB")) options.database = database;
    CLI::App app{"KAVRO liquidates Colombian payroll.", "kavro"};
    app.footer(
        "Exit status: 0 done, 1 failed, 2 usage, 3 declined, 4 done with --strict but something left undone, 5 "
        "whether the run was stored cannot be told.");
    // Exactly one, so the choice of command below has one answer.
    app.require_subcommand(1);
    const CLI::App* init_command = add_init(app, options);
    const CLI::App* run_command = add_run(app, options);
    add_show(app, options);
    const CLI::App* trace_command = add_trace(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        // A request for help is thrown too. Success derives from ParseError, so it must be caught
        // first, or --help would end as a usage error.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "kavro: " << usage_fault(app, error) << "; see --help\n";
        return usage_error;
    }

    // Comes after parsing, so help and usage errors return without it.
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

// The try covers the whole body, so a standard exception from any command ends with a message and
// a status rather than in std::terminate.
int main(int argc, char** argv) try {
    return kavro::console::execute(argc, argv);
} catch (const std::exception& failure) {
    std::cerr << "kavro: " << failure.what() << '\n';
    return KAVRO_FAILED;
}
