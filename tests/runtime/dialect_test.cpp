// SQL Server is not at hand where the engine is tested. The statements that the engine builds for it, to create and
// lock the tables and through runs of the sample company's payrolls, go through sqlfluff's parser of its SQL instead.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/sample.hpp"
#include "run/run.hpp"
#include "runtime/host.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/dialect.hpp"
#include "shared/context.hpp"
#include "shared/schema.hpp"
#include "shared/tables/logs.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/tables.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// Runs on SQLite what the engine would send to the server, in the server's batches, and keeps each statement in the
// engine's own words, so that the server's can be put in afterwards. Its own look-ups of the tables are SQLite's.
// An insert of many rows repeats the row of an insert of two, which is all that a parser can tell of its form; inserts
// of two rows at most nearly halve its work.
class Recorder : public Connection {
public:
    Recorder(const Dialect& server, std::set<std::string>& statements)
        : statements_{statements}, dialect_{real_->dialect()} {
        dialect_.date_of = "DATE_OF(@)";
        dialect_.rows_per_insert = std::min<std::size_t>(server.rows_per_insert, 2);
        dialect_.values_per_statement = server.values_per_statement;
        dialect_.employees_per_block = server.employees_per_block;
    }

    bool recording = false;

    const Dialect& dialect() const override { return dialect_; }
    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        if (recording && sql != dialect_.count_tables && sql != dialect_.count_columns) statements_.insert(sql);
        return real_->prepare(translate(sql, sqlite_dialect));
    }
    void begin() override { real_->begin(); }
    void commit() override { real_->commit(); }
    void rollback() noexcept override { real_->rollback(); }
    void begin_reading(std::chrono::seconds limit) override { real_->begin_reading(limit); }
    void end_reading() noexcept override { real_->end_reading(); }

private:
    void cancel_statement() noexcept override {}

    std::set<std::string>& statements_;
    std::unique_ptr<Connection> real_ = connect(":memory:", Opening::create_if_missing);
    Dialect dialect_;
};

class SampleRuns : Host {
public:
    explicit SampleRuns(const Dialect& server) : recorder_{new Recorder{server, statements}} {
        create_tables(db_, sample_company);
        recorder_->recording = true;
        for (const char* month : {"04", "04", "06"}) run({"01", "01", "2024", month, "01"});
        run({"02", "01", "2024", "04", "02"});
    }

    std::set<std::string> statements;

private:
    bool ask(std::string_view /*caption*/, std::string_view /*text*/) override { return true; }

    void run(const PeriodKey& period) {
        run::prepare_period(ctx_, period);
        ctx_.glo.tipnmn = "N";
        EXPECT_EQ(run::o_lqd(ctx_, "").error, "");
    }

    Recorder* recorder_;  // the database's
    Database db_{std::unique_ptr<Connection>{recorder_}};
    Context ctx_{db_, *this};
};

// The statements that create the tables, lock those that a run locks, and give the trace the columns that an older
// one lacks; and those that the server's driver adds of its own.
std::vector<std::string> schema_statements(const Dialect& server) {
    std::vector<std::string> statements;
    for (const Table* table : all_tables()) {
        for (std::string& sql : definition_of(*table, server)) statements.push_back(std::move(sql));
    }
    std::vector<const Column*> trace_columns;
    for (const Column& column : RruRow::table().columns()) trace_columns.push_back(&column);
    for (std::string& sql : addition_of(RruRow::table(), trace_columns, server)) statements.push_back(std::move(sql));
    for (const Table* table : {&MlqRow::table(), &RruRow::table()})
        statements.push_back(lock_statement(*table, server));
    for (std::string& sql : reading_statements(server, std::chrono::seconds{60})) statements.push_back(std::move(sql));
    for (const std::string_view sql : {server.count_tables, server.count_columns, server.lock_holders,
                                       server.transaction_number, server.transaction_outcome}) {
        if (!sql.empty()) statements.emplace_back(sql);
    }
    return statements;
}

// What sqlfluff's parser of that dialect refuses, each with its statement; empty when it refuses none. Each statement
// is a file of its own, which it parses much sooner than one long file. A last one that it must refuse shows that it
// read them all.
std::string refused(const std::vector<std::string>& statements, std::string_view dialect) {
    const std::filesystem::path folder = testing::TempDir() + joined("kavro_statements_", getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path settings = folder / "settings.cfg";
    // Else it passes a long file over, and takes a statement for a template.
    std::ofstream{settings} << "[sqlfluff]\nlarge_file_skip_byte_limit = 0\ntemplater = raw\n";
    const std::size_t refusable = statements.size();
    for (std::size_t at = 0; at <= refusable; ++at) {
        std::ofstream{folder / joined(at, ".sql")} << (at < refusable ? statements[at] : "SELECT FROM WHERE") << ";\n";
    }

    // Its linter parses on several processes, and tells each refusal as it does with no rule of its own.
    const std::string command = joined("sqlfluff lint --nofail --processes 4 --rules L001 --dialect ", dialect,
                                       " --config '", settings.string(), "' '", folder.string(), "' 2>&1");
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) return joined(command, " could not be started");
    std::map<std::size_t, std::string> refusals;
    std::size_t file = 0;
    for (char line[4096]; std::fgets(line, sizeof line, output) != nullptr;) {
        const std::string_view text = line;
        if (text.starts_with("== ["))
            file = std::stoul(std::string{text.substr(text.rfind('/') + 1)});  // "== [/tmp/…/12.sql] FAIL"
        if (contains(text, " PRS | ") || contains(text, " LXR | ")) refusals[file] += text;
    }
    const int status = pclose(output);
    std::filesystem::remove_all(folder);

    if (status != 0 || refusals.erase(refusable) == 0)
        return joined(command, " took a statement that it must refuse, and ended with ", status);
    std::string told;
    for (const auto& [at, text] : refusals) told += joined(text, "    in ", statements[at], '\n');
    return told;
}

TEST(Dialect, SqlServerParsesEveryStatementThatTheEngineBuildsForIt) {
    if (std::getenv("KAVRO_TEST_SERVER") != nullptr) GTEST_SKIP() << "it is the same on every back end";
    if (std::system("command -v sqlfluff > /dev/null") != 0) GTEST_SKIP() << "sqlfluff is not installed";
    const Dialect& server = *server_dialect("Microsoft SQL Server");
    Dialect numbered = server;  // a bound value is a number here, which is no less an expression than a `?`
    numbered.numbered_value = "@";

    std::vector<std::string> statements = schema_statements(server);
    for (const std::string& sql : SampleRuns{server}.statements) statements.push_back(sql);
    for (std::string& sql : statements) sql = translate(sql, numbered);
    EXPECT_EQ(refused(statements, "tsql"), "");
}

}  // namespace
}  // namespace kavro::test
