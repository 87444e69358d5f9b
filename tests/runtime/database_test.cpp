#include <limits>

#include "runtime/sql/dialect.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

TEST(Database, StoresAndFindsAnyTextAsItIs) {
    TestDatabase test;
    const std::string name = "D'Ñu; -- \"x\" ?";
    test.get().insert(
        NvnRow{.empleado = name, .f_p_liq = date("2024-02-29"), .fecha_inicio = {date("2024-03-01"), 29'131}});
    test.get().insert(NvnRow{.empleado = "other", .valor = 0.1 + 0.2});

    const NvnRow found =
        test.get().first<NvnRow>("WHERE EMPLEADO = ? AND DATE_OF(FECHA_INICIO) = ?", name, date("2024-03-01")).value();
    EXPECT_EQ(found.empleado, name);
    EXPECT_EQ(found.f_p_liq, date("2024-02-29"));
    EXPECT_EQ(found.fecha_inicio.seconds, 29'131);
    EXPECT_FALSE(found.f_novedad);
    EXPECT_EQ(test.get().value<double>("SELECT VALOR FROM NVN WHERE F_P_LIQ IS NULL"), 0.1 + 0.2);
    EXPECT_EQ(test.get().value<int>("SELECT COUNT(*) FROM NVN WHERE F_P_LIQ > ?", Day{}), 1);
}

TEST(Database, TakesEveryBlankForTheSame) {
    TestDatabase test;
    test.get().execute_script("INSERT INTO EMP (EMPLEADO, ESTADO) VALUES ('1', ''), ('2', ' '), ('3', 'R')");
    EXPECT_EQ(test.get().value<int>("SELECT COUNT(*) FROM EMP WHERE IS_BLANK(ESTADO)"), 2);
    EXPECT_EQ(test.get().value<int>("SELECT COUNT(*) FROM EMP WHERE TEXT_OF(ESTADO) = TEXT_OF(?)", ""), 2);
}

TEST(Database, RefusesANumberThatIsNotFiniteAndRollsBack) {
    TestDatabase test;
    {
        const Transaction transaction{test.get()};
        test.get().insert(MlqRow{.valor = 1});
        EXPECT_THROW(test.get().insert(MlqRow{.base = std::numeric_limits<double>::infinity()}), Failure);
    }
    EXPECT_FALSE(test.get().has_rows(MlqRow::table()));
}

// Six rows go as a batch of four and two that wait; a statement that names the table, in any case, sends them first.
TEST(Database, ReadsTheRowsThatWaitInABatchInTheOrderOfTheirInserts) {
    TestDatabase test;
    Database& db = test.get();
    {
        const Transaction transaction{db};
        for (const char* employee : {"A", "B", "C", "D", "E"}) db.insert(NvnRow{.empleado = employee});
        db.insert(NvnRow{.empleado = "F", .valor = 6});  // binds one more column
        EXPECT_EQ(db.value<int>("select count(*) from nvn"), 6);

        db.insert(NvnRow{.empleado = "G"});
        std::string in_order;
        for (const NvnRow& row : db.select<NvnRow>("ORDER BY CNSNVN")) in_order += row.empleado.stored();
        EXPECT_EQ(in_order, "ABCDEFG");

        db.insert(NvnRow{.empleado = "H"});
        db.insert(NvnRow{.empleado = "I"});
        EXPECT_EQ(db.execute("UPDATE NVN SET VALOR = 1 WHERE VALOR = 0"), 8);
    }
    EXPECT_FALSE(db.has_rows(NvnRow::table()));

    // What waited when that transaction rolled back is never sent with a later one.
    const Transaction transaction{db};
    db.insert(NvnRow{.empleado = "J"});
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN"), 1);
}

// A batch that the database refuses fails with the one-row insert, as the row itself would have, and the caller of
// each row in the refused statement is told, though his insert returned before.
TEST(Database, FailsABatchThatTheDatabaseRefusesAndRollsItBack) {
    TestDatabase test;
    Database& db = test.get();
    db.insert(TnmRow{.tipo_nom = "01"});
    std::string told;
    const auto tell = [&](const char* code) { return [&told, code](const Failure&) { told += code; }; };
    try {
        Transaction transaction{db};
        db.insert(TnmRow{.tipo_nom = "02"}, tell("02"));
        db.insert(TnmRow{.tipo_nom = "01"}, tell("01"));  // its key is taken
        EXPECT_EQ(told, "");
        transaction.commit();
        ADD_FAILURE() << "the commit sent no batch";
    } catch (const SqlFailure& failure) {
        EXPECT_THAT(failure.statement(), AllOf(HasSubstr("INSERT INTO TNM ("), Not(HasSubstr("), ("))));
    }
    EXPECT_EQ(told, "0201");
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), 1);

    // The next transaction, as the trace's after a failed run, is the database's to take.
    Transaction after{db};
    db.insert(TnmRow{.tipo_nom = "02"});
    after.commit();
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), 2);
}

// The driver wraps no statement in a savepoint of its own, so the server takes nothing more after a failure.
TEST(Database, EndsTheTransactionOnAServerAtItsFirstFailedStatement) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite undoes a failed statement alone";
    TestDatabase test;
    const Transaction transaction{test.get()};
    EXPECT_THROW(test.get().execute("INSERT INTO NO_SUCH_TABLE VALUES (1)"), SqlFailure);
    EXPECT_THAT([&] { test.get().value<int>("SELECT COUNT(*) FROM MLQ"); },
                ThrowsMessage<SqlFailure>(HasSubstr("transaction is aborted")));
}

TEST(Database, NamesTheTableColumnAndRowOfABadDate) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's date column holds nothing else";
    TestDatabase test;
    test.get().execute("INSERT INTO EMP (EMPLEADO, F_INGRESO) VALUES ('E7', '31/01/2024')");
    EXPECT_THAT(
        [&] { test.get().select<EmpRow>(""); },
        ThrowsMessage<Failure>(AllOf(HasSubstr("EMP.F_INGRESO holds '31/01/2024'"), HasSubstr("EMPLEADO 'E7'"))));
}

TEST(Dialect, FindsATableNamedAsAWordOfItsOwn) {
    EXPECT_TRUE(names_table("SELECT M.VALOR FROM mlq M", "MLQ"));
    EXPECT_TRUE(names_table("DELETE FROM NVN WHERE EXISTS (SELECT 1 FROM MLQ)", "MLQ"));
    EXPECT_TRUE(names_table("SELECT COUNT(*) FROM \"Mlq\"", "MLQ"));
    EXPECT_FALSE(names_table("SELECT MLQ_DAYS FROM XMLQ WHERE A = 'MLQ'", "MLQ"));
}

TEST(Dialect, TranslatesOnlyOutsideQuotes) {
    const char* const sql = "DATE_OF(MAX(F)) = ? AND A || 'DATE_OF(x) ||'";
    EXPECT_EQ(translate(sql, *server_dialect("Microsoft SQL Server")),
              "CAST(MAX(F) AS DATE) = ? AND A + 'DATE_OF(x) ||'");
    EXPECT_EQ(translate(sql, *server_dialect("Oracle")), "TRUNC(MAX(F)) = ? AND A || 'DATE_OF(x) ||'");
}

}  // namespace
}  // namespace kavro::test
