// Writes the reference of the payroll database's tables from their declarations, so that the page cannot drift.
//
//     table_reference SOURCE_DIR               prints the page
//     table_reference SOURCE_DIR --check PAGE  fails when PAGE is not what it would print
//
// The declarations in src/shared/tables/ are read as text, for the comments that describe each table and column, and
// what they yield is held against the tables that the engine compiles from them: a declaration that this reader
// misread fails the check as surely as a stale page.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shared/tables/tables.hpp"

namespace {

namespace fs = std::filesystem;

// One row of a table's column list. `type` is already in words, as type_in_words gives it, and
// hold_against_engine may still change its first word; `note` may be empty, which leaves the last
// cell of the row blank.
struct ColumnEntry {
    std::string name;
    std::string type;
    std::string note;
};

struct TableEntry {
    std::string name;
    std::string description;
    // Holds exactly one string, the whole phrase that keys_in_words made, which is empty for a
    // table without keys. `page` calls front() without asking whether there is one, so whoever
    // builds an entry must put a string in.
    std::vector<std::string> keys;
    std::vector<ColumnEntry> columns;
};

struct Group {
    std::string description;  // the file's first comment
    std::vector<TableEntry> tables;
};

std::string upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for a negative char.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "Unused<Text<20>>" is "text of 20, not read".
std::string type_in_words(const std::string& declared) {
    // The greedy group runs to the last ">", so "Unused<Text<20>>" leaves "Text<20>" for the
    // recursive call, which returns "text of 20" before ", not read" is added.
    static const std::regex unused{R"re(Unused<(.*)>)re"};
    static const std::regex text{R"re(Text<(\d+)>)re"};
    static const std::map<std::string, std::string> words{{"int", "whole number"},
                                                          {"double", "number"},
                                                          {"Day", "date"},
                                                          {"DateTime", "date and time"},
                                                          {"Serial", "consecutive key"}};
    std::smatch match;
    if (std::regex_match(declared, match, unused)) return type_in_words(match[1]) + ", not read";
    if (std::regex_match(declared, match, text)) return "text of " + match[1].str();
    const auto found = words.find(declared);
    // A column type that is new to the declarations ends the run here until it has its words in
    // the map above.
    if (found == words.end()) throw std::runtime_error{"a column of an unknown type: " + declared};
    return found->second;
}

// What a column means when its declaration says nothing: the names that recur across the tables.
std::string usual_meaning(const std::string& column) {
    static const std::map<std::string, std::string> meanings{
        {"ANO", "year of the payroll period"},
        {"AREA", "area"},
        {"BANCO", "bank"},
        {"CCOSTO", "cost centre"},
        {"CDGCIA", "company"},
        {"CDG_CCF", "family compensation fund"},
        {"CLASE_NOM", "payroll class (CNM)"},
        {"COMPANIA", "company"},
        {"CONCEPTO", "concept (CPT)"},
        {"CONVENIO", "collective agreement"},
        {"CTA_BCO", "bank account"},
        {"DESCRIPCION", "description"},
        {"DIVISION", "division"},
        {"DOCTO_IDENT", "identity document"},
        {"DPTO", "department"},
        {"EMPLEADO", "employee (EMP)"},
        {"ESTADO", "state"},
        {"FACTOR", "factor"},
        {"FCH_MDF", "when the row was last changed"},
        {"FECHA_FINAL", "last day"},
        {"FORMAPAGO", "form of payment"},
        {"F_FIN", "last day"},
        {"F_INI", "first day"},
        {"GRUPO", "group"},
        {"HORARIO", "schedule (HCP)"},
        {"HORAS", "hours"},
        {"MES", "month of the payroll period"},
        {"MONEDA", "currency"},
        {"NIVEL", "level"},
        {"NROCONTRATO", "contract number"},
        {"OFICIO", "job (OFI)"},
        {"PERIODO", "period of the month (CPR)"},
        {"PORCENTAJE", "percentage"},
        {"PROYECTO", "project"},
        {"REL_LABORAL", "labour relation"},
        {"REL_SINDICAL", "union relation"},
        {"SECCION", "section"},
        {"SUBDIVISION", "subdivision"},
        {"SUBGRUPO", "subgroup"},
        {"SUCURSAL", "branch"},
        {"SUC_CIA", "branch of the company"},
        {"TASA", "rate"},
        {"TIPO_NOM", "payroll type (TNM)"},
        {"TP_CONTR", "contract type (CTB)"},
        {"TURNO", "shift"},
        {"UBICACION", "location"},
        {"USR_MDF", "who last changed the row"},
        {"USUARIO", "user who wrote the row"},
        {"VALOR", "value"},
    };
    // The lookup is exact and the map's names are in upper case, so the caller passes the name
    // through `upper` first.
    const auto found = meanings.find(column);
    if (found != meanings.end()) return found->second;
    // The length test keeps a column named just "CNS" from yielding empty parentheses; "CNSABC"
    // gives "consecutive number (ABC)".
    if (column.starts_with("CNS") && column.size() > 3) return "consecutive number (" + column.substr(3) + ")";
    return "";
}

// Picks each key call out of the declaration's key list and passes over whatever else stands
// there: `unique_key("A, B"), index_on("C")` gives "unique on A, B; indexed on C". Without a key
// call the result is empty, and `page` then writes no sentence about the rows.
std::string keys_in_words(const std::string& declared) {
    // For index_on_settings the shorter index_on is tried first, fails at the parenthesis that
    // must follow, and the longer name then matches.
    static const std::regex index{R"re((unique_key|index_on|index_on_settings)\("([^"]*)"\))re"};
    std::string words;
    for (std::sregex_iterator it{declared.begin(), declared.end(), index}, end; it != end; ++it) {
        if (!words.empty()) words += "; ";
        words += ((*it)[1] == "unique_key" ? "unique on " : "indexed on ") + (*it)[2].str();
    }
    return words;
}

// Goes through the file line by line with two pieces of state: `comments`, the comment lines
// gathered for the table that may follow, and `open`, the table whose columns are being read. Each
// pattern must match a whole line, so a table's head and each of its columns have to stand on one
// line apiece.
Group read_group(const fs::path& file) {
    static const std::regex table{R"re(^KAVRO_TABLE\(\w+, "(\w+)", \((.*)\),$)re"};
    // The groups are the name, the type, the second parenthesis that ends the table, the comment
    // with its slashes and the comment's text. "(horas, double))  // hours worked" gives HORAS,
    // "number" and "hours worked", and closes the table.
    static const std::regex column{R"re(^\s*\((\w+),\s*([\w<>]+)\)(\))?\s*(//\s*(.*))?$)re"};
    static const std::regex comment{R"re(^//\s?(.*)$)re"};

    Group group;
    std::ifstream in{file};
    std::string comments;
    // Points into group.tables, which may move its elements when it grows; that happens only at
    // the emplace_back below, which sets the pointer anew.
    TableEntry* open = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (open && std::regex_match(line, match, column)) {
            // The engine's names are compared with this one letter by letter, so the case in which
            // the declaration spells it must not matter.
            const std::string name = upper(match[1]);
            // A comment on the column's own line wins over the usual meaning of its name.
            open->columns.push_back(
                {name, type_in_words(match[2]), match[5].matched ? match[5].str() : usual_meaning(name)});
            if (match[3].matched) open = nullptr;
        } else if (std::regex_match(line, match, table)) {
            open = &group.tables.emplace_back(TableEntry{match[1], comments, {keys_in_words(match[2])}, {}});
            // Otherwise the next table's description would begin with this one's.
            comments.clear();
        } else if (std::regex_match(line, match, comment)) {
            // Comes before the description is set, so that a formatter directive at the top of the
            // file does not become the group's heading. It also leaves the comments gathered so
            // far as they are.
            if (match[1].str().starts_with("clang-format")) continue;
            if (group.description.empty()) {
                // Only the first comment line with text goes here; a second line is gathered like
                // any other.
                group.description = match[1];
            } else {
                comments += (comments.empty() ? "" : " ") + match[1].str();
            }
        } else {
            // A blank line or other code cuts the comments off from what follows, so a table's
            // description must stand directly above its head.
            comments.clear();
        }
    }
    return group;
}

std::vector<Group> read_declarations(const fs::path& source) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator{source / "src/shared/tables"}) {
        // Of the headers that declare no columns, tables.hpp lists the tables and declarations.hpp names their rows.
        const bool lists_tables =
            entry.path().filename() == "tables.hpp" || entry.path().filename() == "declarations.hpp";
        if (entry.path().extension() == ".hpp" && !lists_tables) files.push_back(entry);
    }
    // A directory is listed in no particular order, and the order of the files is that of the
    // page's sections, which --check compares to the letter.
    std::ranges::sort(files);
    std::vector<Group> groups;
    for (const auto& file : files) groups.push_back(read_group(file));
    return groups;
}

// What the engine compiled must be what was read: the same tables, with the same columns in the same order. Which
// texts hold codes the engine works out from the keys, and the page says so.
void hold_against_engine(std::vector<Group>& groups) {
    // The pointers lead into `groups`, so the types changed below are changed in the caller's
    // entries; no table may be added or removed while they are in use.
    std::map<std::string, TableEntry*> read;
    for (auto& group : groups) {
        for (auto& table : group.tables) read[table.name] = &table;
    }
    // The count catches a table that was read but not compiled; the loop below catches the reverse
    // and names the table.
    if (read.size() != kavro::all_tables().size()) throw std::runtime_error{"the declarations were misread"};
    for (const kavro::Table* table : kavro::all_tables()) {
        const auto found = read.find(std::string{table->name()});
        if (found == read.end()) throw std::runtime_error{"table " + std::string{table->name()} + " was not read"};
        const auto& columns = found->second->columns;
        // Lists of different lengths are unequal too, so past this test one index serves both
        // lists.
        const bool same = std::ranges::equal(table->columns(), columns, [](const auto& compiled, const auto& entry) {
            return compiled.name() == entry.name;
        });
        if (!same) throw std::runtime_error{"the columns of " + found->first + " were misread"};
        for (std::size_t at = 0; at < columns.size(); ++at) {
            auto& type = found->second->columns[at].type;
            // "text of 20" becomes "code of 20", and a ", not read" after it stays.
            if (table->columns()[at].is_code && type.starts_with("text ")) type.replace(0, 4, "code");
        }
    }
}

// Markdown renderers such as GitHub's make a heading's anchor in lower case. The table names are
// only letters, digits and underscores, so nothing else needs changing.
std::string anchor(const std::string& table) {
    std::string lower = table;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The text depends on the groups alone; anything that varied between runs, such as a date, would
// make --check fail.
std::string page(const std::vector<Group>& groups) {
    std::ostringstream out;
    out << "# The tables\n\n"
           "Every table of the payroll database, as KAVRO declares it. `kavro init` creates them. A text column is\n"
           "`NOT NULL DEFAULT ''` and a number `NOT NULL DEFAULT 0`; a date is ISO text on SQLite and NULL when there "
           "is\n"
           "none. A column \"not read\" belongs to other programs: KAVRO creates it and leaves it alone. A \"code\" "
           "is\n"
           "a text that names a row: a run refuses one that is wider than its column or holds a NUL, where it cuts\n"
           "another text to its width.\n"
           "The [glossary](glossary.md) explains the abbreviations.\n\n"
           "This page is written by `tools/table_reference.cpp` from the declarations in `src/shared/tables/`, and "
           "the\n"
           "tests fail when it is not current: `build/tools/table_reference . > docs/tables.md` writes it anew.\n\n";

    // The index at the top runs by name across all groups, while the sections below keep the order
    // of the files and of the declarations in them.
    std::vector<std::string> names;
    for (const auto& group : groups) {
        for (const auto& table : group.tables) names.push_back(table.name);
    }
    std::ranges::sort(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        out << (i == 0 ? "" : ", ") << "[" << names[i] << "](#" << anchor(names[i]) << ")";
    }
    out << "\n";

    for (const auto& group : groups) {
        std::string heading = group.description;
        if (heading.ends_with('.')) heading.pop_back();
        out << "\n## " << heading << "\n";
        for (const auto& table : group.tables) {
            out << "\n### " << table.name << "\n\n" << table.description << "\n";
            if (!table.keys.front().empty()) out << "Rows are " << table.keys.front() << ".\n";
            out << "\n| Column | Type | |\n|---|---|---|\n";
            for (const auto& column : table.columns) {
                out << "| `" << column.name << "` | " << column.type << " | " << column.note << " |\n";
            }
        }
    }
    return out.str();
}

// A file that cannot be opened reads as empty, which never equals a written page, so --check
// reports it as not current.
std::string contents(const fs::path& file) {
    std::ifstream in{file};
    return {std::istreambuf_iterator<char>{in}, {}};
}

}  // namespace

// Exits with 0 when the page was printed or is current, 1 when it is stale or the declarations
// could not be read or held against the engine, and 2 for wrong arguments.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments{argv + 1, argv + argc};
    const bool checking = arguments.size() == 3 && arguments[1] == "--check";
    if (arguments.size() != 1 && !checking) {
        std::cerr << "usage: table_reference SOURCE_DIR [--check PAGE]\n";
        return 2;
    }
    try {
        auto groups = read_declarations(arguments[0]);
        // Has to come before `page`: it turns "text" into "code" where that applies, and it throws
        // on a misreading before anything is printed.
        hold_against_engine(groups);
        const std::string written = page(groups);
        if (!checking) {
            std::cout << written;
            return 0;
        }
        if (contents(arguments[2]) == written) return 0;
        std::cerr << "the reference of the tables is not current: build/tools/table_reference . > docs/tables.md "
                     "writes it anew\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "table_reference: " << failure.what() << "\n";
        return 1;
    }
}
