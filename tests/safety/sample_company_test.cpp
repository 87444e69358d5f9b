// The whole engine on the sample company: all or nothing, and each employee on his own.

#include "host/sample.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/schema.hpp"
#include "shared/tables/tables.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Counts down the statements and commits of a connection, and makes the one that reaches 0 fail. Its inserts go in
// batches, so that some fail while others wait.
class FailingConnection : public Connection {
public:
    explicit FailingConnection(long& countdown) : countdown_{countdown} {}

    const Dialect& dialect() const override { return real_->dialect(); }
    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        return std::make_unique<FailingStatement>(*this, real_->prepare(sql));
    }
    void begin() override { count(), real_->begin(); }
    void commit() override { count(), real_->commit(); }
    void rollback() noexcept override { real_->rollback(); }
    void begin_reading(std::chrono::seconds limit) override { count(), real_->begin_reading(limit); }
    void end_reading() noexcept override { real_->end_reading(); }

private:
    void cancel_statement() noexcept override {}  // in memory, nothing waits

    struct FailingStatement : Statement {
        FailingStatement(FailingConnection& of, std::unique_ptr<Statement> statement)
            : connection{of}, real{std::move(statement)} {}

        long run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) override {
            connection.count();
            return real->run(values, no_day, receiver);
        }

        FailingConnection& connection;
        std::unique_ptr<Statement> real;
    };

    void count() {
        if (--countdown_ == 0) throw Failure{"the disk is full"};
    }

    std::unique_ptr<Connection> real_ =
        std::make_unique<BatchingConnection>(connect(":memory:", Opening::create_if_missing));
    long& countdown_;
};

class SampleCompany : Host {
public:
    explicit SampleCompany(std::string_view changes = {}) { create_tables(db, joined(sample_company, changes)); }

    run::Outcome run(std::string_view month, long failing_statement = 0) {
        run::prepare_period(ctx_, {"01", "01", "2024", month, "01"});
        ctx_.glo.tipnmn = "N";
        countdown_ = failing_statement;
        const long trips_before = db.round_trips();
        run::Outcome outcome = run::o_lqd(ctx_, "");
        round_trips = db.round_trips() - trips_before;
        return outcome;
    }

    long round_trips = 0;  // of the last run, those of its trace included

    std::string rows(const std::string& sql, int columns) {
        std::string text;
        db.for_each_row(sql, {}, [&](ResultRow& row) {
            for (int column = 0; column < columns; ++column) text += joined(row.text(column), '|');
            text += '\n';
        });
        return text;
    }

    std::string everything_but_the_trace() {
        std::string text;
        for (const Table* table : all_tables()) {
            if (table->name() != "RRU")
                text += rows(joined("SELECT * FROM ", table->name()), static_cast<int>(table->columns().size()));
        }
        return text;
    }

    std::string payslip(const std::string& document) {
        return rows(
            "SELECT M.MES, M.CONCEPTO, M.TIPO_C, M.HORAS, M.VALOR, M.BASE, M.POR_BASE, M.SALPRO, M.CCOSTO, "
            "M.N_PRESTAMO, M.F_LIQ, M.ESTADO"
            " FROM MLQ M JOIN EMP E ON E.EMPLEADO = M.EMPLEADO WHERE E.DOCTO_IDENT = '"
                + document + "' ORDER BY M.CNSMLQ",
            12);
    }

    SampleCompany& after_april_and_june() {
        for (const char* month : {"04", "06"}) EXPECT_EQ(run(month).error, "");
        return *this;
    }

private:
    bool ask(std::string_view /*caption*/, std::string_view /*text*/) override { return true; }

    long countdown_ = 0;

public:
    Database db{std::make_unique<FailingConnection>(countdown_)};

private:
    Context ctx_{db, *this};
};

TEST(SampleCompany, IsLeftAsItWasWhicheverStatementFails) {
    SampleCompany company;
    ASSERT_EQ(company.run("04").error, "");
    company.db.execute("UPDATE HSL SET SALARIO = SALARIO + 1000");
    const std::string before = company.everything_but_the_trace();

    long failing = 1;
    for (run::Outcome outcome; (outcome = company.run("04", failing)).ending != run::Ending::done; ++failing) {
        ASSERT_EQ(outcome.error, "the disk is full") << "statement " << failing;
        ASSERT_TRUE(company.everything_but_the_trace() == before) << "statement " << failing;
    }
    // The first failure that the run outlives is the trace's own, its last trip, after the commit: every trip before
    // it failed the run, each batch of movements among them.
    EXPECT_EQ(failing, company.round_trips);
    EXPECT_GT(failing, company.db.value<int>("SELECT COUNT(*) FROM MLQ") / BatchingConnection::rows_per_insert);
    EXPECT_TRUE(company.everything_but_the_trace() != before);
}

// The last employee's movements wait in a batch when the database refuses one of them. The runs here are of the
// monthly payroll.
TEST(SampleCompany, FailsWithTheOneReportOfTheInsertWhenABatchIsRefused) {
    SampleCompany company;
    ASSERT_EQ(company.run("04").error, "");
    company.db.execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = (SELECT MAX(EMPLEADO) FROM EMP WHERE TIPO_NOM "
        "= '01')"
        " BEGIN SELECT RAISE(ABORT, 'the movement is refused'); END");
    const std::string before = company.everything_but_the_trace();
    company.db.execute("DELETE FROM RRU");

    EXPECT_EQ(company.run("04").error, "the movement is refused");
    EXPECT_TRUE(company.everything_but_the_trace() == before);
    const auto reports =
        company.db.query<std::string>("SELECT NOMBRE FROM RRU WHERE NOMBRE LIKE '%the movement is refused%'");
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_THAT(std::get<0>(reports[0]),
                AllOf(StartsWith(" ERROR the movement is refused INSERT INTO MLQ ("), Not(HasSubstr("), ("))));
}

// Employees are liquidated in order of code, so 001 becomes X999, 002 X998, and so on.
std::string reversed_codes() {
    std::string script;
    for (const Table* table : all_tables()) {
        const std::string_view owner = table->name() == "OGR" ? "OFICIO" : "EMPLEADO";
        if (table->column(owner) != nullptr)
            script += joined("UPDATE ", table->name(), " SET ", owner, " = 'X' || (1000 - ", owner, ");");
    }
    return script;
}

TEST(SampleCompany, PaysEachEmployeeTheSameAloneInAnyOrderAndTraced) {
    SampleCompany together;
    SampleCompany reversed{reversed_codes()};
    SampleCompany traced{
        "INSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:Debug', '1'), ('Liq:DebugTime', '1');"
        "INSERT INTO CVR (CONCEPTO, VARIABLE_, DATO) SELECT CONCEPTO, 'Debug', '2' FROM CPT"};
    for (SampleCompany* company : {&together, &reversed, &traced}) company->after_april_and_june();

    for (const auto& [document] :
         together.db.query<std::string>("SELECT DOCTO_IDENT FROM EMP WHERE IS_BLANK(ESTADO) AND TIPO_NOM = '01'")) {
        SampleCompany alone{"DELETE FROM EMP WHERE DOCTO_IDENT <> '" + document + "'"};
        const std::string payslip = alone.after_april_and_june().payslip(document);
        EXPECT_NE(payslip, "") << document;
        EXPECT_EQ(together.payslip(document), payslip) << document;
        EXPECT_EQ(reversed.payslip(document), payslip) << document;
        EXPECT_EQ(traced.payslip(document), payslip) << document;
    }
}

// 002 is a second record of 001's person. Alone, 002's withholding is worked on his own month: 20,000,000 of salary,
// less 1,260,000 of contributions, less the exempt quarter capped at 790 / 12 UVT of 47,065 (3,098,445.83), leaves
// 15,641,554.17, or 332.34 UVT: (332.34 - 150) x 28% + 10 = 61.06 UVT, 2,873,555. 001's base holds 002's too, so his
// 17,043,407.17 (362.12 UVT) owes (362.12 - 360) x 33% + 69 = 69.70 UVT, 3,280,487, of which 002 withheld 2,873,555.
TEST(SampleCompany, TaxesAPersonsSecondRecordAsWhenItIsLiquidatedAlone) {
    SampleCompany company{
        "INSERT INTO VSV (CLAVE, VALOR) VALUES ('liq:MnjAlias', 'C');"
        "INSERT INTO EMX (EMPLEADO, IDEMPLEADO, TIPO_REL) VALUES ('001', '002', 'C')"};
    ASSERT_EQ(company.run("04").error, "");
    EXPECT_EQ(company.rows("SELECT EMPLEADO, VALOR, ROUND(BASE, 2) FROM MLQ WHERE CONCEPTO = '2101' AND EMPLEADO "
                           "IN ('001', '002') ORDER BY EMPLEADO",
                           3),
              "001|406932.0|17043407.17|\n002|2873555.0|15641554.17|\n");
}

}  // namespace
}  // namespace kavro::test
