/*
 * Rewrites SQL kept in one shared form into a database's own words, and builds the statements that
 * create tables. Both fill the `@` patterns of a Dialect. Translating and script splitting share
 * one tokenizer, which takes quoted text and comments whole, so a keyword, bracket or semicolon
 * inside them is never acted on. Tokens are views into the caller's SQL, which must outlive them.
 */
#include "runtime/sql/dialect.hpp"

#include <cctype>

#include "runtime/pictures.hpp"

namespace kavro {

// Designated initializers must follow the order in which Dialect declares its fields; a field left
// out keeps its default there.
const Dialect sqlite_dialect{
    .name = "SQLite",
    .text = "VARCHAR(@) NOT NULL DEFAULT ''",
    .whole = "INTEGER NOT NULL DEFAULT 0",
    .real = "REAL NOT NULL DEFAULT 0",
    .date = "TEXT",
    .date_time = "TEXT",
    .serial = "INTEGER PRIMARY KEY",
    .date_of = "SUBSTR(@, 1, 10)",
    .from_nothing = "",
    .count_tables = "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') AND UPPER(name) = ?",
};

namespace {

constexpr auto nowhere = std::string_view::npos;

// Only the first `@` is replaced: "VARCHAR(@)" with "40" gives "VARCHAR(40)". A pattern without
// one comes back unchanged.
std::string filled(std::string_view pattern, std::string_view argument) {
    const std::size_t at = pattern.find('@');
    return at == nowhere ? std::string{pattern} : joined(pattern.substr(0, at), argument, pattern.substr(at + 1));
}

// The cast matters: std::isalnum is undefined for a negative char, as a byte of a non-ASCII letter
// may be.
bool is_name_letter(char letter) { return std::isalnum(static_cast<unsigned char>(letter)) != 0 || letter == '_'; }

// The length of the name, quoted text, comment or single sign with which the SQL starts.
std::size_t token_size(std::string_view sql) {
    // Index of the token's last character, so 0 means a single sign. The SQL must not be empty. A
    // doubled quote, as in 'it''s', simply gives two tokens, 'it' and 's'.
    std::size_t last = 0;
    if (sql[0] == '\'' || sql[0] == '"') {
        last = sql.find(sql[0], 1);
    } else if (sql.starts_with("--")) {
        last = sql.find('\n');
    } else {
        while (is_name_letter(sql[0]) && last + 1 < sql.size() && is_name_letter(sql[last + 1])) ++last;
    }
    return last == nowhere ? sql.size() : last + 1;
}

std::string_view take_token(std::string_view& sql) {
    const std::string_view token = sql.substr(0, token_size(sql));
    sql.remove_prefix(token.size());
    return token;
}

// Takes "(argument)" off the front.
std::string_view take_argument(std::string_view& sql) {
    const std::string_view start = sql;
    int depth = 0;
    do {
        const std::string_view token = take_token(sql);
        depth += static_cast<int>(token == "(") - static_cast<int>(token == ")");
    } while (depth > 0 && !sql.empty());
    // Drops both brackets, or just the first when the SQL ends unclosed. From "(f(x)) + 1" six
    // characters are taken, and the four of "f(x)" returned.
    return start.substr(1, start.size() - sql.size() - (depth > 0 ? 1 : 2));
}

// Every blank becomes one space, since some servers cannot tell an empty text from NULL.
std::string_view pattern_of(std::string_view word, const Dialect& dialect) {
    if (word == "DATE_OF") return dialect.date_of;
    // NULL, '' and '   ' all give ' ', while 'ab  ' gives 'ab'.
    if (word == "TEXT_OF") return "COALESCE(NULLIF(RTRIM(@), ''), ' ')";
    if (word == "IS_BLANK") return "(NULLIF(RTRIM(@), '') IS NULL)";
    return {};
}

std::string column_type(const Column& column, const Dialect& dialect) {
    switch (column.kind) {
        case ColumnKind::text: return filled(dialect.text, std::to_string(column.width));
        case ColumnKind::whole: return std::string{dialect.whole};
        case ColumnKind::real: return std::string{dialect.real};
        case ColumnKind::date: return std::string{dialect.date};
        case ColumnKind::date_time: return std::string{dialect.date_time};
        case ColumnKind::serial: return std::string{dialect.serial};
    }
    return {};
}

}  // namespace

std::string translate(std::string_view sql, const Dialect& dialect) {
    std::string translated;
    while (!sql.empty()) {
        const std::string_view token = take_token(sql);
        const std::string_view pattern = pattern_of(token, dialect);
        if (!pattern.empty() && sql.starts_with('(')) {
            // The argument is translated first, so these words may be nested.
            translated += filled(pattern, translate(take_argument(sql), dialect));
        } else {
            translated += token;
        }
    }
    return translated;
}

std::vector<std::string> definition_of(const Table& table, const Dialect& dialect) {
    std::string columns;
    for (const Column& column : table.columns()) {
        columns += joined(columns.empty() ? "" : ",", "\n    ", column.name(), ' ', column_type(column, dialect));
    }
    std::vector statements{joined("CREATE TABLE ", table.name(), " (", columns, "\n)")};
    for (const Index& index : table.indexes()) {
        // The table's statement is already in the list, so the first index is numbered 1.
        // Reordering a table's indexes renames them.
        statements.push_back(joined(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ", table.name(), "_KEY",
                                    statements.size(), " ON ", table.name(), " (", index.columns, ")"));
    }
    return statements;
}

std::vector<std::string> split_script(std::string_view script) {
    std::vector<std::string> statements(1);
    while (!script.empty()) {
        const std::string_view token = take_token(script);
        if (token == ";") {
            statements.emplace_back();
        } else {
            // A comment's token includes its line end, so a newline replaces it to keep the words
            // around it apart.
            statements.back() += token.starts_with("--") ? "\n" : token;
        }
    }
    // Removes blank pieces, such as the one after a final semicolon.
    std::erase_if(statements, [](const std::string& sql) { return sql.find_first_not_of(" \t\r\n") == nowhere; });
    return statements;
}

}  // namespace kavro
