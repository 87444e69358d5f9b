#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "runtime/sql/dialect.hpp"
#include "shared/schema.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/withholding.hpp"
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

// A driver may write the bound values into a statement's text: a text that would end a literal there stays a value,
// alone or in a batch, whether or not the server takes a backslash in a literal for an escape. So it does in the
// selects that are read ahead in one call, as the setting stands once the connection has changed it.
TEST(Database, KeepsATextThatWouldEndALiteralAValue) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite has no such setting";
    const std::vector<std::string> texts{"x\\' OR 1=1 --", "';DROP TABLE NVN;--", "\\", "a\\'||'b"};
    for (const std::string setting : {"off", "on"}) {
        TestDatabase test;
        Database& db = test.get();
        db.execute("SET standard_conforming_strings = " + setting);
        db.insert(NvnRow{.empleado = "alone", .ccosto = texts[0]});
        {
            Transaction transaction{db};
            for (const std::string& text : texts) db.insert(NvnRow{.ccosto = text});
            transaction.commit();
        }
        const auto stored = db.query<std::string>("SELECT CCOSTO FROM NVN WHERE EMPLEADO = '' ORDER BY CNSNVN");
        ASSERT_EQ(stored.size(), texts.size()) << setting;
        for (std::size_t at = 0; at < texts.size(); ++at) {
            EXPECT_EQ(std::get<0>(stored[at]), texts[at]) << setting;
            EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN WHERE CCOSTO = ?", texts[at]), at == 0 ? 2 : 1)
                << setting << ' ' << texts[at];
        }
        if (db.gathers_reads_ahead()) {
            const Transaction transaction{db};  // what is read ahead is gathered only within one
            // A statement of its own for each text, as a block's reads are.
            const auto held = [&](std::size_t at) {
                return db.value<int>(
                    joined("SELECT COUNT(*) FROM NVN WHERE CCOSTO = ? AND CNSNVN <> ", -1 - static_cast<int>(at)),
                    texts[at]);
            };
            {
                const ReadingAhead ahead{db};
                for (std::size_t at = 0; at < texts.size(); ++at) held(at);
            }
            const long trips = db.round_trips();
            for (std::size_t at = 0; at < texts.size(); ++at)
                EXPECT_EQ(held(at), at == 0 ? 2 : 1) << setting << ' ' << texts[at];
            EXPECT_EQ(db.round_trips(), trips + 1) << setting;  // all of them in one call
            EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN"), static_cast<int>(texts.size()) + 1) << setting;
        }
        db.execute("RESET standard_conforming_strings");  // the schema's connection serves other tests
    }
}

// A server takes a transaction's batch in one statement, and sends a statement's rows in another form once it is
// prepared: each value is stored as it is, and read the same every time, in the order of the consecutive keys.
TEST(Database, KeepsEveryValueOfABatchAndReadsItAlikeEachTime) {
    TestDatabase test;
    Database& db = test.get();
    const std::vector<std::string> texts{"tab\there", "line\nbreak\r", "back\\slash \\N",
                                         "",          "D'Ñu \"x\" ?",  "{NULL, \"}\"} NULL"};
    const std::vector<double> reals{0.1 + 0.2, -1e-300, 123'456'789'012.345'67, 0, 1e300, -2.5e-7};
    const auto day_of = [](std::size_t at) { return at == 3 ? Day{} : date("2024-02-27") + static_cast<int>(at); };
    {
        Transaction transaction{db};
        for (std::size_t at = 0; at < texts.size(); ++at) {
            db.insert(NvnRow{.valor = reals[at],
                             .f_p_liq = day_of(at),
                             .ccosto = texts[at],
                             .fecha_inicio = {day_of(at), static_cast<int>(at) * 17'279}});
        }
        transaction.commit();
    }
    for (int time = 0; time < 3; ++time) {
        const auto rows = db.query<int, std::string, double, Day, DateTime>(
            "SELECT CNSNVN, CCOSTO, VALOR, F_P_LIQ, FECHA_INICIO FROM NVN ORDER BY CNSNVN");
        ASSERT_EQ(rows.size(), texts.size());
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const auto& [key, text, real, day, moment] = rows[at];
            EXPECT_EQ(key, static_cast<int>(at) + 1);
            EXPECT_EQ(text, texts[at]) << time;
            EXPECT_EQ(real, reals[at]) << time;
            EXPECT_EQ(day, day_of(at)) << time;
            EXPECT_EQ(moment, (DateTime{day_of(at), day_of(at) ? static_cast<int>(at) * 17'279 : 0})) << time;
        }
        EXPECT_EQ(db.value<std::string>("SELECT MAX(CNSNVN) FROM NVN"), "6");
        EXPECT_EQ(db.value<double>("SELECT AVG(CNSNVN) FROM NVN"), 3.5);
    }
}

// Rows read in order share their dates, which are parsed once for a run of them: each row still reads its own, a
// date after none and none after a date among them, and a date written wrongly after the same date written well fails.
TEST(Database, ReadsEachRowsDateWhereRowsShareThem) {
    TestDatabase test;
    Database& db = test.get();
    const Day april = date("2024-04-30");
    const Day may = date("2024-05-31");
    const std::vector<Day> days{april, april, Day{}, april, may, may, Day{}, Day{}, april};
    for (const Day day : days) db.insert(NvnRow{.f_p_liq = day, .fecha_inicio = {day == may ? april : may, 0}});

    const auto rows = db.query<Day, DateTime>("SELECT F_P_LIQ, FECHA_INICIO FROM NVN ORDER BY CNSNVN");
    ASSERT_EQ(rows.size(), days.size());
    for (std::size_t at = 0; at < days.size(); ++at) {
        EXPECT_EQ(std::get<0>(rows[at]), days[at]) << at;
        EXPECT_EQ(std::get<1>(rows[at]).date, days[at] == may ? april : may) << at;
    }

    if (TestDatabase::is_on_server()) return;  // a server's date column holds nothing else
    db.execute("INSERT INTO EMP (EMPLEADO, F_INGRESO) VALUES ('E1', '2024-01-31'), ('E2', '2024-01-31x')");
    EXPECT_THAT([&] { db.select<EmpRow>("ORDER BY EMPLEADO"); },
                ThrowsMessage<Failure>(AllOf(HasSubstr("EMP.F_INGRESO holds '2024-01-31x'"), HasSubstr("'E2'"))));
}

// The rows of a result are read one after another into the same row: each is read whole, and a row of blanks, zeros
// and no dates keeps nothing of the one before it.
TEST(Database, HandsOverEachRowWholeWhateverTheRowBeforeItHeld) {
    TestDatabase test;
    Database& db = test.get();
    std::string long_name;
    for (int letter = 0; letter < 20; ++letter) long_name += "Ñ";  // held apart from the row
    const NvnRow full{.empleado = "E1",
                      .concepto = "1001",
                      .horas = 8,
                      .valor = 1'500.5,
                      .f_p_liq = date("2024-04-30"),
                      .ccosto = long_name,
                      .fecha_inicio = {date("2024-04-01"), 29'131}};
    for (const NvnRow& row : {full, NvnRow{}, full}) db.insert(row);

    const auto shown = [](const NvnRow& row) {
        return std::make_tuple(row.cnsnvn, std::string{row.empleado.stored()}, std::string{row.concepto.stored()},
                               row.horas, row.valor, row.f_p_liq, std::string{row.ccosto.stored()}, row.fecha_inicio);
    };
    std::vector<NvnRow> handed;
    db.each<NvnRow>("ORDER BY CNSNVN", {}, [&](const NvnRow& row) { handed.push_back(row); });
    const auto numbered = [&](const NvnRow& row, int key) {
        NvnRow stored = row;
        stored.cnsnvn = key;
        return shown(stored);
    };
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(shown(handed[0]), numbered(full, 1));
    EXPECT_EQ(shown(handed[1]), numbered(NvnRow{}, 2));
    EXPECT_EQ(shown(handed[2]), numbered(full, 3));
}

// A batch of long rows is more than one piece of what the server is sent at a time; each row is kept whole and in
// order.
TEST(Database, KeepsEveryRowOfALargeBatchWholeAndInOrder) {
    TestDatabase test;
    Database& db = test.get();
    constexpr int rows = 3'000;
    const auto name_of = [](int row) { return joined(row, std::string(140, 'x'), "\t\\", row); };
    {
        Transaction transaction{db};
        for (int row = 1; row <= rows; ++row)
            db.insert(MlqRow{.empleado = std::to_string(row), .valor = row + 0.25, .apellido = name_of(row)});
        transaction.commit();
    }
    const auto stored = db.query<int, std::string, double, std::string>(
        "SELECT CNSMLQ, EMPLEADO, VALOR, APELLIDO FROM MLQ ORDER BY CNSMLQ");
    ASSERT_EQ(stored.size(), rows);
    for (int row = 1; row <= rows; ++row) {
        const auto& [key, employee, amount, name] = stored[row - 1];
        ASSERT_EQ(std::tie(key, employee, amount, name),
                  std::make_tuple(row, std::to_string(row), row + 0.25, name_of(row)));
    }
}

// Rows of twenty values fill a batch up to the most values that a server's statement takes, which is no power of two
// of rows; each row is stored as it was inserted, its reals and moments to the last digit.
TEST(Database, StoresABatchOfWideRowsFilledUpToWhatAStatementTakes) {
    TestDatabase test;
    Database& db = test.get();
    constexpr int rows = 1'001;
    const auto row_of = [](int row) {
        const std::string text = std::to_string(row);
        return MlqRow{.tipo_nom = "01",
                      .clase_nom = "02",
                      .banco = "03",
                      .sucursal = text,
                      .cta_bco = text,
                      .ano = "2024",
                      .mes = "04",
                      .periodo = "01",
                      .empleado = text,
                      .prioridad = row,
                      .concepto = "C1",
                      .cantidad = row / 3.0,
                      .horas = 0.1 * row,
                      .valor = row + 0.25,
                      .f_liq = {date("2024-04-30"), row},
                      .ccosto = "CC",
                      .cuenta = text,
                      .dpto = "D",
                      .mes_contable = "04",
                      .n_prestamo = text};
    };
    {
        Transaction transaction{db};
        for (int row = 1; row <= rows; ++row) db.insert(row_of(row));
        transaction.commit();
    }
    const auto stored = db.query<std::string, int, double, double, double, DateTime, std::string>(
        "SELECT EMPLEADO, PRIORIDAD, CANTIDAD, HORAS, VALOR, F_LIQ, N_PRESTAMO FROM MLQ ORDER BY CNSMLQ");
    ASSERT_EQ(stored.size(), rows);
    for (int row = 1; row <= rows; ++row) {
        const MlqRow inserted = row_of(row);
        ASSERT_EQ(stored[row - 1], std::make_tuple(std::to_string(row), row, inserted.cantidad, inserted.horas,
                                                   inserted.valor, inserted.f_liq, std::to_string(row)));
    }
}

// Rows given one after another share most of their values, and a statement binds again only what changed: each row is
// stored with its own values, from rows that are gone by the time the next is given, where a value repeats, changes,
// comes back, or turns from a text into a blank or from a date into none; a select asked again finds by its new values.
TEST(Database, StoresEachRowsOwnValuesWhereRowsShareMostOfThem) {
    TestDatabase test;
    Database& db = test.get();
    struct Given {
        std::string employee;
        std::string name;
        double amount;
        Day day;
    };
    const Day april = date("2024-04-30");
    const std::vector<Given> rows{{"1", "ANA ISABEL RESTREPO DE LA CUESTA", 1.5, april},
                                  {"1", "ANA ISABEL RESTREPO DE LA CUESTA", 1.5, april},
                                  {"1", "", 0, Day{}},
                                  {"2", "ANA ISABEL RESTREPO DE LA CUESTA", 1.5, april + 1},
                                  {"2", " ", 2.5, april + 1},
                                  {"3", "ANA ISABEL RESTREPO DE LA CUEST", 2.5, Day{}},
                                  {"3", "ANA ISABEL RESTREPO DE LA CUEST", 1e-300, april}};
    const auto insert_all = [&] {
        for (const Given& given : rows) {
            const auto row = std::make_unique<MlqRow>(MlqRow{
                .empleado = given.employee, .valor = given.amount, .f_liq = {given.day}, .apellido = given.name});
            db.insert(*row);
        }
    };
    insert_all();
    {
        Transaction transaction{db};
        insert_all();
        transaction.commit();
    }

    const auto stored = db.query<std::string, std::string, double, Day>(
        "SELECT EMPLEADO, APELLIDO, VALOR, F_LIQ FROM MLQ ORDER BY CNSMLQ");
    ASSERT_EQ(stored.size(), 2 * rows.size());
    for (std::size_t at = 0; at < stored.size(); ++at) {
        const Given& given = rows[at % rows.size()];
        EXPECT_EQ(stored[at], std::make_tuple(given.employee, given.name, given.amount, given.day)) << at;
    }
    for (const auto& [employee, count] : {std::pair{"1", 6}, {"3", 4}, {"1", 6}, {"4", 0}})
        EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = ?", std::string{employee}), count);
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ WHERE DATE_OF(F_LIQ) > ?", Day{}), 10);
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ WHERE DATE_OF(F_LIQ) > ?", april), 4);
}

// A value given at the same place as one of another kind is bound as it is given, even where the two are equal.
TEST(Database, BindsEachValueAsItIsGivenWhereTheLastOneAtItsPlaceWasEqual) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "quote() is SQLite's";
    TestDatabase test;
    Database& db = test.get();
    const std::string quoted = "SELECT quote(?)";
    EXPECT_EQ(db.value<std::string>(quoted, 2), "2");
    EXPECT_EQ(db.value<std::string>(quoted, 2.0), "2.0");
    EXPECT_EQ(db.value<std::string>(quoted, 2), "2");
    EXPECT_EQ(db.value<std::string>(quoted, "2"), "'2'");
    EXPECT_EQ(db.value<std::string>(quoted, ""), "''");
    EXPECT_EQ(db.value<std::string>(quoted, Day{}), "'1800-12-28'");
    EXPECT_EQ(db.value<std::string>(quoted, "1800-12-28"), "'1800-12-28'");
    EXPECT_EQ(db.value<std::string>(quoted, date("2024-04-30")), "'2024-04-30'");
    EXPECT_EQ(db.value<std::string>(quoted, DateTime{date("2024-04-30"), 1}), "'2024-04-30 00:00:01'");
}

// A receiver that runs again the statement whose rows it is given fails, with the same values or others, and the
// statement then finds what its next values ask for.
TEST(Database, RefusesAStatementRunAgainByTheReceiverOfItsRows) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's statement reads its rows otherwise";
    TestDatabase test;
    Database& db = test.get();
    const std::string shorter = "RUIZ";
    const std::string longer = "ANA ISABEL RESTREPO DE LA CUESTA";
    for (const std::string& name : {shorter, shorter, longer}) db.insert(MlqRow{.empleado = "1", .apellido = name});
    const std::string by_name = "SELECT APELLIDO FROM MLQ WHERE APELLIDO = ?";
    const auto rows_of = [&](const std::string& name) {
        int rows = 0;
        db.for_each_row(by_name, SqlValues{name}, [&](ResultRow& /*row*/) { ++rows; });
        return rows;
    };
    for (const std::string& again : {shorter, longer}) {
        int given = 0;
        const auto run_again = [&](ResultRow& /*row*/) {
            if (++given > 4) throw std::runtime_error{"the rows were given again"};
            rows_of(again);
        };
        EXPECT_THROW(db.for_each_row(by_name, SqlValues{shorter}, run_again), SqlFailure) << again;
        EXPECT_EQ(rows_of(longer), 1) << again;
        EXPECT_EQ(rows_of(shorter), 2) << again;
    }
}

// A server keeps no NUL in a text: a row that holds one is refused in the same words whether it goes alone or in a
// batch's COPY, and nothing of the transaction is stored.
TEST(Database, RefusesATextWithANulOnAServerAloneOrInABatch) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite keeps a NUL in a text";
    for (const int rows : {1, 3}) {
        TestDatabase test;
        Database& db = test.get();
        std::string told;
        try {
            Transaction transaction{db};
            for (int row = 1; row < rows; ++row) db.insert(NvnRow{.empleado = "E1"});
            db.insert(NvnRow{.empleado = "E2", .ccosto = std::string{"A\0B", 3}},
                      [&](const Failure&) { told += "E2"; });
            transaction.commit();
            ADD_FAILURE() << rows;
        } catch (const SqlFailure& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("'A\\0B' holds a NUL")) << rows;
        }
        EXPECT_EQ(told, "E2") << rows;
        EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN"), 0) << rows;
    }
}

TEST(Database, NeverShowsThePasswordOfAnAddress) {
    for (const char* address :
         {"postgresql://kavro:S3cret@127.0.0.1:1/payroll", "postgres://kavro@127.0.0.1:1/payroll?password=S3cret",
          "postgresql://kavro:S3cret@127.0.0.1:port/payroll", "postgresql://kavro:S3cret@127.0.0.1/payroll?x=%zz"}) {
        EXPECT_THAT([&] { connect(address, Opening::existing); },
                    ThrowsMessage<Failure>(AllOf(HasSubstr("cannot connect"), Not(HasSubstr("S3cret")))))
            << address;
    }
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
        // In a column bound already, by a row that binds no column more.
        test.get().insert(MlqRow{.valor = 2});
        EXPECT_THROW(test.get().insert(MlqRow{.valor = -std::numeric_limits<double>::infinity()}), Failure);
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

// MLQ's columns as another program may have typed them, for as long as it lasts; then the table is emptied and typed
// again as it was created.
class RetypedMovements {
public:
    struct Retyped {
        const char* column;
        const char* type;
        const char* created_as;
    };

    RetypedMovements(Database& db, std::vector<Retyped> columns) : db_{db}, columns_{std::move(columns)} {
        db_.execute(altered(&Retyped::type));
    }
    ~RetypedMovements() {
        db_.execute("DELETE FROM MLQ");
        db_.execute(altered(&Retyped::created_as));
    }
    RetypedMovements(const RetypedMovements&) = delete;
    RetypedMovements& operator=(const RetypedMovements&) = delete;

private:
    std::string altered(const char* Retyped::*type) const {
        std::string sql = "ALTER TABLE MLQ";
        for (const Retyped& column : columns_)
            sql += joined(sql.size() > 15 ? ", " : " ", "ALTER COLUMN ", column.column, " TYPE ", column.*type);
        return sql;
    }

    Database& db_;
    std::vector<Retyped> columns_;
};

// A server's batch stores each row as that row stores alone, at the limits of each type, in the columns that the engine
// creates and in columns that another program typed otherwise (small and big whole numbers, padded and unbounded
// texts, a date where the engine keeps a moment). The first half of the rows go as one batch and the second
// half, which puts moments with seconds in a date column, as another.
TEST(Database, StoresEachRowOfABatchAsItStoresAloneWhateverTheColumnsTypes) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite has no such types";
    TestDatabase test;
    Database& db = test.get();
    const RetypedMovements retyped{db,
                                   {{"CNSEMPZ", "SMALLINT", "INTEGER"},
                                    {"CNSHSL", "BIGINT", "INTEGER"},
                                    {"TURNO", "CHAR(4)", "VARCHAR(4)"},
                                    {"APELLIDO", "TEXT", "VARCHAR(160)"},
                                    {"FECHA_FINAL", "DATE", "TIMESTAMP"}}};
    std::string long_text;
    for (int letter = 0; letter < 160; ++letter) long_text += "Ñ";
    const std::vector<std::string> texts{"tab\there", "line\nbreak\r", "back\\slash \\N \\.", "", "D'Ñu \"x\" ?",
                                         long_text,   "blanks  ",      "{NULL, \"}\"}"};
    const std::vector<std::string> codes{"E1", std::string{long_text, 0, 40}, "", " x "};
    const std::vector<std::string> shifts{"A", "ÑÑÑÑ", "", "AB C"};
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const std::vector<int> wholes{most, least, 0, -1, 1};
    const std::vector<int> smalls{32'767, -32'768, 0, 1};
    const std::vector<double> reals{std::numeric_limits<double>::max(),
                                    -std::numeric_limits<double>::max(),
                                    -0.0,
                                    9'007'199'254'740'992.0,
                                    9'007'199'254'740'994.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::min(),
                                    0.1 + 0.2,
                                    -1e-300};
    const Day last = date("9999-12-31");
    const std::vector<DateTime> moments{{},
                                        {last, 86'399},
                                        {last + 400, 1},
                                        {date("2024-02-29"), 0},
                                        {date("2000-01-01"), 0},
                                        {date("1999-12-31"), 86'399},
                                        {date("1900-03-01"), 43'210}};
    const std::vector<Day> days{Day{}, last, last + 400, date("1999-12-31"), date("2000-01-01"), date("1801-01-01")};
    const std::vector<DateTime> whole_days{{}, {date("2024-04-30"), 0}, {last + 400, 0}, {date("1999-12-31"), 0}};
    const std::vector<DateTime> with_seconds{{date("2024-04-30"), 1}, {}, {date("1999-12-31"), 86'399}};
    constexpr std::size_t half = 9;
    const auto row_of = [&](std::size_t at) {
        const auto of = [at](const auto& values) { return values[at % values.size()]; };
        return MlqRow{.empleado = of(codes),
                      .prioridad = of(wholes),
                      .valor = of(reals),
                      .f_liq = of(moments),
                      .apellido = of(texts),
                      .turno = of(shifts),
                      .fechactable = of(days),
                      .cnsempz = of(smalls),
                      .cnshsl = of(wholes),
                      .fecha_final = at < half ? of(whole_days) : of(with_seconds)};
    };
    for (std::size_t at = 0; at < 2 * half; ++at) db.insert(row_of(at));
    {
        Transaction transaction{db};
        for (std::size_t at = 0; at < half; ++at) db.insert(row_of(at));
        EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 3 * half);
        for (std::size_t at = half; at < 2 * half; ++at) db.insert(row_of(at));
        transaction.commit();
    }

    const auto stored = db.query<std::string, std::string, std::string, std::string, std::string, std::string,
                                 std::string, std::string, std::string, std::string>(
        "SELECT EMPLEADO, TURNO, APELLIDO, PRIORIDAD, CNSEMPZ, CNSHSL, VALOR, F_LIQ, FECHACTABLE, FECHA_FINAL FROM MLQ "
        "ORDER BY CNSMLQ");
    ASSERT_EQ(stored.size(), 4 * half);
    for (std::size_t at = 0; at < 2 * half; ++at) EXPECT_EQ(stored[2 * half + at], stored[at]) << at;
    const auto amounts = db.query<double>("SELECT VALOR FROM MLQ ORDER BY CNSMLQ");
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<0>(amounts[at])),
                  std::bit_cast<std::uint64_t>(reals[at % (2 * half) % reals.size()]))
            << at;
    }
}

// A value that its column cannot hold is refused, alone or in a batch, in the server's words and with its state: a
// whole number beyond a small column's range, a text longer than its column; the row is told, and nothing is stored.
TEST(Database, RefusesAValueThatItsColumnCannotHoldAloneOrInABatch) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite keeps any value in any column";
    struct Case {
        MlqRow row;
        const char* words;
        const char* state;
    };
    const std::vector<Case> cases{{{.cnsempz = 32'768}, "smallint", "22003"},
                                  {{.cnsempz = -32'769}, "smallint", "22003"},
                                  {{.empleado = "ABCD"}, "character varying(3)", "22001"},
                                  {{.turno = "ÑÑÑ"}, "character(2)", "22001"}};
    for (const Case& refused : cases) {
        for (const int rows : {1, 3}) {
            TestDatabase test;
            Database& db = test.get();
            const RetypedMovements retyped{db,
                                           {{"CNSEMPZ", "SMALLINT", "INTEGER"},
                                            {"EMPLEADO", "VARCHAR(3)", "VARCHAR(20)"},
                                            {"TURNO", "CHAR(2)", "VARCHAR(4)"}}};
            std::string told;
            try {
                Transaction transaction{db};
                for (int row = 1; row < rows; ++row)
                    db.insert(MlqRow{.empleado = "E1", .valor = 1, .turno = "A", .cnsempz = -32'768});
                db.insert(refused.row, [&](const Failure&) { told += "refused"; });
                transaction.commit();
                ADD_FAILURE() << refused.words << ' ' << rows;
            } catch (const SqlFailure& failure) {
                EXPECT_THAT(failure.what(), AllOf(HasSubstr(refused.words), HasSubstr(refused.state))) << rows;
            }
            EXPECT_EQ(told, "refused") << refused.words << ' ' << rows;
            EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 0) << refused.words << ' ' << rows;
        }
    }
}

// A batch through libpq is a COPY of each value's text: into a column that another program typed as the engine writes
// no value (a numeric, a single real, an integer where it writes reals) it stores what the server reads of that text,
// and a value that the server cannot read so fails the batch, in its words, is told to each of its rows and stores
// nothing.
TEST(Database, ABatchThatItsColumnsKeepInTextStoresAndRefusesAsTheServerReadsText) {
    const char* const server = std::getenv("KAVRO_TEST_SERVER");
    if (server == nullptr || !is_postgresql_address(server)) GTEST_SKIP() << "only libpq's batches go by COPY";
    struct Case {
        RetypedMovements::Retyped retyped;
        std::vector<MlqRow> rows;
        std::vector<std::string> stored;  // none where it is refused
        const char* words = "";
        const char* state = "";
    };
    const std::vector<Case> cases{
        {{"CANTIDAD", "NUMERIC", "DOUBLE PRECISION"},
         {{.cantidad = 0.1 + 0.2}, {.cantidad = -0.0}, {.cantidad = 1e20}},
         {"0.30000000000000004", "0", "100000000000000000000"}},
        {{"HORAS", "REAL", "DOUBLE PRECISION"},
         {{.horas = 0.1 + 0.2}, {.horas = -0.0}, {.horas = 123'456.789}},
         {"0.3", "-0", "123456.79"}},
        {{"TASA", "INTEGER", "DOUBLE PRECISION"}, {{.tasa = 2}, {.tasa = -7}, {.tasa = 0}}, {"2", "-7", "0"}},
        {{"TASA", "INTEGER", "DOUBLE PRECISION"},
         {{.tasa = 1}, {.tasa = 2.5}, {.tasa = 1}},
         {},
         "invalid input syntax for type integer: \"2.5\"",
         "22P02"},
        {{"HORAS", "REAL", "DOUBLE PRECISION"},
         {{.horas = 1}, {.horas = 1e-50}, {.horas = 1}},
         {},
         "\"1e-50\" is out of range for type real",
         "22003"},
    };
    for (const Case& retyped_as : cases) {
        const std::string column = retyped_as.retyped.column;
        TestDatabase test;
        Database& db = test.get();
        const RetypedMovements retyped{db, {retyped_as.retyped}};
        std::size_t told = 0;
        try {
            Transaction transaction{db};
            for (const MlqRow& row : retyped_as.rows) db.insert(row, [&](const Failure&) { ++told; });
            transaction.commit();
            EXPECT_TRUE(!retyped_as.stored.empty()) << column;
        } catch (const SqlFailure& failure) {
            EXPECT_THAT(failure.what(), AllOf(HasSubstr(retyped_as.words), HasSubstr(retyped_as.state))) << column;
            EXPECT_EQ(told, retyped_as.rows.size()) << column;
        }
        std::vector<std::string> stored;
        for (const auto& [text] :
             db.query<std::string>(joined("SELECT CAST(", column, " AS TEXT) FROM MLQ ORDER BY CNSMLQ")))
            stored.push_back(text);
        EXPECT_EQ(stored, retyped_as.stored) << column;
    }
}

// A server's batch names only the columns that its rows set, and the others take their defaults: each row reads back
// as it was inserted, whatever its neighbours set, and a column left out is blank, 0 or none as an insert writes it.
// Rows that set nothing at all store them too, whether they go alone or widened with the rows after them.
TEST(Database, StoresWhatTheRowsOfABatchLeaveOutAsTheirBlankZeroOrNone) {
    TestDatabase test;
    Database& db = test.get();
    const std::vector<NvnRow> rows{
        {},
        {},
        {.empleado = "  padded  ", .valor = -1'234'567'890'123.45},
        {.empleado = "E2", .horas = 9.007'199'254'740'993e15, .f_p_liq = date("2024-02-29")},
        {.ccosto = " ", .fecha_inicio = {date("9999-12-31"), 86'399}},
        {},
        {.empleado = "E5", .valor = -0.01, .f_p_liq = date("1900-03-01")},
    };
    {
        Transaction transaction{db};
        for (const NvnRow& row : rows) db.insert(row);
        transaction.commit();
    }
    const auto stored = db.query<std::string, double, double, Day, std::string, DateTime>(
        "SELECT EMPLEADO, VALOR, HORAS, F_P_LIQ, CCOSTO, FECHA_INICIO FROM NVN ORDER BY CNSNVN");
    ASSERT_EQ(stored.size(), rows.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const NvnRow& row = rows[at];
        EXPECT_EQ(stored[at], std::make_tuple(std::string{row.empleado.stored()}, row.valor, row.horas, row.f_p_liq,
                                              std::string{row.ccosto.stored()}, row.fecha_inicio))
            << at;
    }
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN WHERE EMPLEADO = '' AND VALOR = 0 AND F_P_LIQ IS NULL"), 4);
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN WHERE CCOSTO = '' AND FECHA_INICIO IS NULL"), 6);
}

// SQLite in batches, that takes no more than six values a statement and keeps the most that an insert has bound.
class NarrowConnection : public BatchingConnection {
public:
    static constexpr std::size_t values_per_statement = 6;

    NarrowConnection()
        : BatchingConnection{connect(":memory:", Opening::create_if_missing)}, dialect_{BatchingConnection::dialect()} {
        dialect_.values_per_statement = values_per_statement;
    }

    std::size_t most_values = 0;

    const Dialect& dialect() const override { return dialect_; }
    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        if (sql.starts_with("INSERT")) most_values = std::max<std::size_t>(most_values, std::ranges::count(sql, '?'));
        return BatchingConnection::prepare(sql);
    }

private:
    Dialect dialect_;
};

// The payroll's tables on such a connection.
struct NarrowDatabase {
    std::unique_ptr<NarrowConnection> owned = std::make_unique<NarrowConnection>();
    const NarrowConnection& narrow = *owned;
    Database db{std::move(owned)};

    NarrowDatabase() { create_tables(db); }
};

// A row that sets a column that no row before it set makes the rows wider, and the batches that follow hold fewer of
// them, so that no statement binds more values than the database takes.
TEST(Database, HoldsFewerRowsInABatchOnceTheRowsAreWider) {
    NarrowDatabase test;
    Database& db = test.db;
    {
        Transaction transaction{db};
        db.insert(NvnRow{.empleado = "E0"});
        for (int row = 1; row <= 4; ++row)
            db.insert(NvnRow{.empleado = std::to_string(row), .horas = 1, .valor = row * 1.0});
        transaction.commit();
    }
    EXPECT_EQ(test.narrow.most_values, NarrowConnection::values_per_statement);
    EXPECT_EQ(db.value<double>("SELECT SUM(VALOR) + SUM(HORAS) FROM NVN"), 14);
}

// A batch fills up to what one statement takes, and a row that binds a column more widens the rows that wait: they go
// with it in one statement and store the blank, 0 or none that their own insert writes.
TEST(Database, FillsABatchUpToWhatAStatementTakesAndWidensTheRowsThatWait) {
    NarrowDatabase test;
    Database& db = test.db;
    {
        Transaction transaction{db};
        const long trips = db.round_trips();
        db.insert(NvnRow{.empleado = "E1"});
        db.insert(NvnRow{.empleado = "E2", .valor = 2});  // widens E1, and three rows of two values fill a statement
        EXPECT_EQ(db.round_trips(), trips);
        db.insert(NvnRow{.empleado = "E3"});
        EXPECT_EQ(db.round_trips(), trips + 1);
        db.insert(NvnRow{.empleado = "E4", .f_p_liq = date("2024-04-30")});
        db.insert(NvnRow{.ccosto = "C5"});  // a row of four values leaves no room for E4: each goes alone
        EXPECT_EQ(db.round_trips(), trips + 3);
        transaction.commit();
    }
    EXPECT_EQ(test.narrow.most_values, NarrowConnection::values_per_statement);
    const auto stored = db.query<std::string, double, Day, std::string>(
        "SELECT EMPLEADO, VALOR, F_P_LIQ, CCOSTO FROM NVN ORDER BY CNSNVN");
    const std::vector<std::tuple<std::string, double, Day, std::string>> inserted{{"E1", 0, Day{}, ""},
                                                                                  {"E2", 2, Day{}, ""},
                                                                                  {"E3", 0, Day{}, ""},
                                                                                  {"E4", 0, date("2024-04-30"), ""},
                                                                                  {"", 0, Day{}, "C5"}};
    EXPECT_EQ(stored, inserted);
}

// A table that another program created may give a column no default, or another than the blank, 0 or none that an
// insert writes: the rows of a batch that leave such a column out store what an insert of the row stores, and so do
// the rows that wait when a row sets such columns.
TEST(Database, StoresTheBlankZeroOrNoneOfABatchWhereTheTableHasNoSuchDefault) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite cannot change a column's default";
    TestDatabase test;
    Database& db = test.get();
    db.execute_script(
        "ALTER TABLE NVN ALTER COLUMN CCOSTO DROP NOT NULL, ALTER COLUMN CCOSTO DROP DEFAULT,"
        " ALTER COLUMN HORAS DROP DEFAULT, ALTER COLUMN VALOR SET DEFAULT 1, ALTER COLUMN F_P_LIQ SET DEFAULT"
        " '2024-01-31'");
    {
        Transaction transaction{db};
        for (const char* employee : {"E1", "E2", "E3"}) db.insert(NvnRow{.empleado = employee});
        db.insert(NvnRow{.empleado = "E4", .horas = 4, .valor = 4, .f_p_liq = date("2024-04-30")});
        transaction.commit();
    }
    EXPECT_EQ(
        db.value<int>("SELECT COUNT(*) FROM NVN WHERE CCOSTO = '' AND HORAS = 0 AND VALOR = 0 AND F_P_LIQ IS NULL"), 3);
    db.execute_script(  // the next test finds the table as the engine creates it
        "ALTER TABLE NVN ALTER COLUMN CCOSTO SET DEFAULT '', ALTER COLUMN CCOSTO SET NOT NULL,"
        " ALTER COLUMN HORAS SET DEFAULT 0, ALTER COLUMN VALOR SET DEFAULT 0, ALTER COLUMN F_P_LIQ DROP DEFAULT");
}

// A withholding record with a value in each of its numbers, some sixty, and in its employee.
MeftRow wide_row(int row) {
    MeftRow meft{.empleado = std::to_string(row)};
    for (const Column& column : MeftRow::table().columns()) {
        if (column.kind == ColumnKind::real && !column.is_unused())
            *reinterpret_cast<double*>(reinterpret_cast<char*>(&meft) + column.offset) = row;
    }
    return meft;
}

// Rows of such a table go as inserts of every column, and a full batch of wide rows holds more values than one
// statement binds: it goes in several, and every row is stored.
TEST(Database, StoresAFullBatchOfWideRowsWhereTheTableHasOtherDefaults) {
    if (!TestDatabase::is_on_server()) GTEST_SKIP() << "SQLite cannot change a column's default";
    TestDatabase test;
    Database& db = test.get();
    db.execute_script("ALTER TABLE MEFT ALTER COLUMN NOMBRE SET DEFAULT 'none'");
    constexpr int rows = 2'100;  // a batch of 2,048 rows, and a few more
    const auto fill = [&] {
        Transaction transaction{db};
        for (int row = 1; row <= rows; ++row) db.insert(wide_row(row));
        transaction.commit();
    };
    EXPECT_NO_THROW(fill());
    EXPECT_EQ((db.query<int, double, double>("SELECT COUNT(*), SUM(PORCENTAJE), SUM(VALOR4) FROM MEFT"
                                             " WHERE CAST(BASE AS INTEGER) = CAST(EMPLEADO AS INTEGER)"
                                             " AND NOMBRE = ''")),
              (std::vector<std::tuple<int, double, double>>{{rows, rows * (rows + 1) / 2, rows * (rows + 1) / 2}}));
    db.execute_script("ALTER TABLE MEFT ALTER COLUMN NOMBRE SET DEFAULT ''");  // as the engine creates it
}

// A batch that the database refuses fails with the one-row insert, as the row itself would have, and the caller of
// each row in the refused statement is told, though his insert returned before; so is the caller of a row refused
// alone.
TEST(Database, FailsABatchThatTheDatabaseRefusesAndRollsItBack) {
    TestDatabase test;
    Database& db = test.get();
    db.insert(TnmRow{.tipo_nom = "01"});
    std::string told;
    const auto tell = [&](const char* code) { return [&told, code](const Failure&) { told += code; }; };
    EXPECT_THROW(db.insert(TnmRow{.tipo_nom = "01"}, tell("alone")), SqlFailure);  // outside a transaction
    EXPECT_EQ(std::exchange(told, ""), "alone");
    try {
        Transaction transaction{db};
        db.insert(MlqRow{.empleado = "E1"}, tell("M"));  // its batch is sent after the refused one, and not refused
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

// A select sent ahead is taken as the database holds its rows then: a write in between to a table that it names, by
// a batch of inserts or by any other statement, lets it go, and it is asked again; one that nothing changed costs no
// second round trip, even when something else was asked before it was taken.
TEST(Database, TakesWhatWasReadAheadOnlyWhenNothingItReadsWasWritten) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.reads_ahead()) GTEST_SKIP() << "only a server answers while the run goes on";
    const Transaction transaction{db};
    const auto others = [&] { return db.value<int>("SELECT COUNT(*) FROM NVN WHERE EMPLEADO <> ?", "Z"); };
    const auto read_ahead = [&] {
        const ReadingAhead ahead{db};
        EXPECT_EQ(others(), 0);  // no rows yet
    };
    db.insert(NvnRow{.empleado = "A"});
    EXPECT_EQ(others(), 1);

    read_ahead();
    db.insert(MlqRow{.empleado = "E1"});
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 1);
    // Where what is read ahead is gathered, its one call is made when it is taken.
    const long gathered_call = db.gathers_reads_ahead() ? 1 : 0;
    long trips = db.round_trips();
    EXPECT_EQ(others(), 1);
    EXPECT_EQ(db.round_trips(), trips + gathered_call);

    read_ahead();
    db.insert(NvnRow{.empleado = "B"});
    EXPECT_EQ(others(), 2);

    read_ahead();
    db.execute("UPDATE NVN SET EMPLEADO = 'Z' WHERE EMPLEADO = 'B'");
    EXPECT_EQ(others(), 1);

    read_ahead();
    trips = db.round_trips();
    EXPECT_EQ(others(), 1);
    EXPECT_EQ(db.round_trips(), trips + gathered_call);
}

// A select sent ahead that the server refuses fails what is asked next, whether that takes it, asks something else or
// sends a batch, and the transaction with it; the rows of that batch are not told that they were refused. The next
// transaction is the database's to take.
TEST(Database, FailsWhatIsAskedAfterAReadAheadThatTheServerRefused) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.reads_ahead()) GTEST_SKIP() << "only a server answers while the run goes on";
    const auto twelve_over = [&](int divisor) { return db.value<int>("SELECT 12 / CAST(? AS INTEGER)", divisor); };
    std::string told;
    const std::pair<const char*, std::function<void()>> asked_next[]{
        {"the same", [&] { twelve_over(0); }},
        {"another", [&] { db.value<int>("SELECT COUNT(*) FROM MLQ"); }},
        {"a batch",
         [&] {
             db.insert(MlqRow{.empleado = "E1"}, [&](const Failure&) { told += "E1"; });
             db.insert(MlqRow{.empleado = "E2"}, [&](const Failure&) { told += "E2"; });
             db.value<int>("SELECT COUNT(*) FROM MLQ");
         }},
    };
    int types = 0;
    std::size_t asked = std::size(asked_next);
    for (std::size_t at = 0; at < asked; ++at) {
        const auto& [name, ask] = asked_next[at];
        {
            const Transaction transaction{db};
            EXPECT_EQ(twelve_over(3), 4);
            {
                const ReadingAhead ahead{db};
                twelve_over(0);
            }
            // What is gathered is sent when it is wanted, and what is read beside is answered there: either fails
            // when it is wanted, with its own report, and nothing else.
            if (db.gathers_reads_ahead() || db.reads_ahead_beside()) asked = 1;
            EXPECT_THAT(ask, ThrowsMessage<SqlFailure>(HasSubstr("division by zero"))) << name;
        }
        Transaction after{db};
        db.insert(TnmRow{.tipo_nom = std::to_string(++types)});
        after.commit();
    }
    EXPECT_EQ(told, "");
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), static_cast<int>(asked));
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 0);
}

// Where the selects read ahead go in one call, each is handed its own rows whatever order they are wanted in; one
// that the server refuses among them fails with its own report when it is wanted, and the others are not lost, nor
// what the transaction wrote before.
TEST(Database, HandsEachGatheredSelectItsOwnRowsAndRefusesOnlyTheOneThatFailed) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.gathers_reads_ahead()) GTEST_SKIP() << "only a back end that gathers what is read ahead";
    Transaction transaction{db};
    for (const char* code : {"01", "02", "03"}) db.insert(TnmRow{.tipo_nom = code});
    const auto named = [&](std::string_view code) {
        return db.value<int>("SELECT COUNT(*) FROM TNM WHERE TIPO_NOM = ?", code);
    };
    const auto twelve_over = [&](int divisor) { return db.value<int>("SELECT 12 / CAST(? AS INTEGER)", divisor); };
    const auto codes = [&](std::string_view from) {
        return db.query<std::string>("SELECT TIPO_NOM FROM TNM WHERE TIPO_NOM >= ? ORDER BY TIPO_NOM", from);
    };
    EXPECT_EQ(named("01"), 1);
    EXPECT_EQ(twelve_over(3), 4);
    EXPECT_EQ(codes("01").size(), 3U);
    const long before = db.round_trips();
    {
        const ReadingAhead ahead{db};
        named("02");
        twelve_over(0);
        codes("02");
    }
    EXPECT_EQ(codes("02"), (std::vector<std::tuple<std::string>>{{"02"}, {"03"}}));
    EXPECT_EQ(named("02"), 1);
    // The call's savepoint took back only the call: the transaction's rows before it are kept, and it goes on.
    db.insert(TnmRow{.tipo_nom = "04"});
    transaction.commit();
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), 4);
    EXPECT_THAT([&] { twelve_over(0); }, ThrowsMessage<SqlFailure>(HasSubstr("division by zero")));
    try {
        twelve_over(0);
    } catch (const SqlFailure& failure) {
        EXPECT_THAT(failure.statement(), HasSubstr("SELECT 12 /"));
    }
    EXPECT_GE(db.round_trips() - before, 2);  // the gathered call, and its savepoint rolled back

    // Outside a transaction there is no savepoint to take a call back to: each select runs on its own.
    const long outside = db.round_trips();
    {
        const ReadingAhead ahead{db};
        named("03");
    }
    EXPECT_EQ(named("03"), 1);
    EXPECT_EQ(db.round_trips(), outside + 1);
}

// A batch sent while reads are gathered waits, and goes first in their call. Its rows are there for the reads after
// it; a refusal of it there tells the caller of each of its rows and fails what was asked with the one-row insert,
// storing nothing; a select refused in that call after it fails alone, and leaves the batch's rows, whose callers are
// not told.
TEST(Database, SendsAWaitingBatchInTheCallOfTheGatheredReadsAndTellsOnlyItsOwnRefusal) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.gathers_reads_ahead()) GTEST_SKIP() << "only a back end that gathers what is read ahead";
    db.insert(TnmRow{.tipo_nom = "01"});
    std::string told;
    const auto tell = [&](const char* code) { return [&told, code](const Failure&) { told += code; }; };
    const auto movements = [&] { return db.value<int>("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO <> ?", "Z"); };
    const auto types = [&] { return db.value<int>("SELECT COUNT(*) FROM TNM WHERE TIPO_NOM <> ?", "Z"); };
    const auto twelve_over = [&](int divisor) { return db.value<int>("SELECT 12 / CAST(? AS INTEGER)", divisor); };
    // Each read, which names the table, sends the table's batch first, and the read's call takes it.
    const auto gathered = [&](const std::function<void()>& ask) {
        const ReadingAhead ahead{db};
        ask();
    };
    {
        Transaction transaction{db};
        db.insert(MlqRow{.empleado = "E1"}, tell("E1"));
        db.insert(MlqRow{.empleado = "E2"}, tell("E2"));
        gathered([&] { movements(); });
        const long trips = db.round_trips();
        EXPECT_EQ(movements(), 2);
        EXPECT_EQ(db.round_trips(), trips + 1) << "the batch and the read go in one call";
        transaction.commit();
    }
    EXPECT_EQ(movements(), 2);

    try {
        Transaction transaction{db};
        db.insert(TnmRow{.tipo_nom = "02"}, tell("02"));
        db.insert(TnmRow{.tipo_nom = "01"}, tell("01"));  // its key is taken
        gathered([&] { types(); });
        EXPECT_EQ(told, "");
        types();
        ADD_FAILURE() << "the refused batch went unseen";
    } catch (const SqlFailure& failure) {
        EXPECT_THAT(failure.statement(), AllOf(HasSubstr("INSERT INTO TNM ("), Not(HasSubstr("), ("))));
    }
    EXPECT_EQ(std::exchange(told, ""), "0201");
    EXPECT_EQ(types(), 1);

    {
        Transaction transaction{db};
        db.insert(MlqRow{.empleado = "E3"}, tell("E3"));
        gathered([&] {
            movements();
            twelve_over(0);
        });
        EXPECT_EQ(movements(), 3);
        EXPECT_THAT([&] { twelve_over(0); }, ThrowsMessage<SqlFailure>(HasSubstr("division by zero")));
    }
    EXPECT_EQ(told, "");
    EXPECT_EQ(movements(), 2);  // the transaction that failed stored nothing
}

// Where the selects read ahead go in one call, the values bound to them go into that call's text: a text that looks
// like SQL stays a value, and every text, real and date comes back as it was bound, and reads as the same select read
// on its own reads it, NULLs as blank, 0 and none.
TEST(Database, GathersEveryValueAsItIsAndReadsItAsASelectOnItsOwn) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.gathers_reads_ahead()) GTEST_SKIP() << "only a back end that gathers what is read ahead";
    const std::vector<std::string> texts{
        "D'Ñu", "back\\slash \\", "\\';DELETE FROM NVN--", "x'; DELETE FROM NVN", "$$ -- $$; /* ?", "E'\\x27' ñandú €",
        "",     "tab\there\nline"};
    const auto real_of = [](std::size_t at) { return (0.1 + 0.2) * std::pow(-1e3, static_cast<double>(at)); };
    const auto moment_of = [](std::size_t at) {
        return DateTime{date("2024-02-27") + static_cast<int>(at), static_cast<int>(at) * 10'799};
    };
    {
        Transaction transaction{db};
        for (std::size_t at = 0; at < texts.size(); ++at) {
            db.insert(NvnRow{.valor = real_of(at),
                             .f_p_liq = at == 1 ? Day{} : moment_of(at).date,
                             .ccosto = texts[at],
                             .fecha_inicio = moment_of(at)});
        }
        transaction.commit();
    }
    using Read = std::vector<std::tuple<std::string, std::string, double, double, Day, DateTime, std::string, double,
                                        DateTime, std::string, double>>;
    const auto row_of = [&](std::size_t at) {
        return db.query<std::string, std::string, double, double, Day, DateTime, std::string, double, DateTime,
                        std::string, double>(
            joined("SELECT CCOSTO, CAST(? AS VARCHAR(60)), VALOR, CAST(? AS DOUBLE PRECISION), F_P_LIQ, FECHA_INICIO, "
                   "CAST(NULL AS VARCHAR(4)), CAST(NULL AS NUMERIC), CAST(NULL AS TIMESTAMP), "
                   "CAST(VALOR AS NUMERIC(30, 4)), CAST(CAST(VALOR AS NUMERIC(30, 4)) AS VARCHAR(40)) FROM NVN "
                   "WHERE CCOSTO = ? AND VALOR = ? AND FECHA_INICIO = ? AND CNSNVN = ",
                   at + 1),
            texts[at], real_of(at), texts[at], real_of(at), moment_of(at));
    };
    const Transaction transaction{db};
    std::vector<Read> alone;
    for (std::size_t at = 0; at < texts.size(); ++at) alone.push_back(row_of(at));
    {
        const ReadingAhead ahead{db};
        for (std::size_t at = 0; at < texts.size(); ++at) row_of(at);
    }
    const long trips = db.round_trips();
    for (std::size_t at = texts.size(); at-- > 0;) {
        const Read gathered = row_of(at);
        ASSERT_EQ(gathered.size(), 1U) << texts[at];
        EXPECT_EQ(gathered, alone[at]) << texts[at];
        const auto& [text, echoed, real, real_echoed, day, moment, blank, zero, none, as_text, from_text] = gathered[0];
        EXPECT_EQ(text, texts[at]);
        EXPECT_EQ(echoed, texts[at]);
        EXPECT_EQ(real, real_of(at)) << texts[at];
        EXPECT_EQ(real_echoed, real_of(at));
        EXPECT_EQ(day, at == 1 ? Day{} : moment_of(at).date);
        EXPECT_EQ(moment, moment_of(at));
        EXPECT_EQ(blank, "");
        EXPECT_EQ(zero, 0);
        EXPECT_EQ(none, DateTime{});
        EXPECT_EQ(from_text, std::stod(as_text));
    }
    EXPECT_EQ(db.round_trips(), trips + 1);  // all of them in one call
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN"), static_cast<int>(texts.size()));

    // A number held as a text, which the driver reads for a select on its own.
    const std::vector<std::pair<std::string, std::string>> numbers{
        {" 12", "12"}, {"+12.5", "12.5"}, {"0x1A", "26"},       {"12abc", "12"},
        {"abc", "0"},  {"", "0"},         {"1e400", "refused"}, {"NaN", "refused"}};
    const auto number_of = [&](std::size_t at) {
        try {
            return joined(
                db.value<double>(joined("SELECT CAST(? AS VARCHAR(10)) WHERE ", at, " = ", at), numbers[at].first));
        } catch (const Failure&) {
            return std::string{"refused"};
        }
    };
    for (std::size_t at = 0; at < numbers.size(); ++at) EXPECT_EQ(number_of(at), numbers[at].second) << "alone";
    {
        const ReadingAhead ahead{db};
        for (std::size_t at = 0; at < numbers.size(); ++at) number_of(at);
    }
    for (std::size_t at = 0; at < numbers.size(); ++at)
        EXPECT_EQ(number_of(at), numbers[at].second) << numbers[at].first;

    // A date or a moment, as a text and as a date.
    const std::vector<std::string> moments{"CAST('2024-03-01 08:05:31.75' AS TIMESTAMP)",
                                           "CAST('2024-03-01' AS TIMESTAMP)",
                                           "CAST('2024-02-29' AS DATE)",
                                           "CAST(NULL AS TIMESTAMP)",
                                           "CAST('2024-03-01 08:05:31-05' AS TIMESTAMPTZ)",
                                           "CAST('infinity' AS TIMESTAMP)",
                                           "CAST('-infinity' AS TIMESTAMP)",
                                           "CAST('1700-01-01' AS DATE)",
                                           "CAST('0044-03-15 BC' AS DATE)"};
    const auto moment_read = [&](std::size_t at) {
        const auto rows = db.query<std::string, DateTime>(
            joined("SELECT ", moments[at], ", ", moments[at], " WHERE ", at, " = ", at));
        return rows.empty() ? "" : joined(std::get<0>(rows[0]), " as ", iso_text(std::get<1>(rows[0])));
    };
    std::vector<std::string> moments_alone;
    for (std::size_t at = 0; at < moments.size(); ++at) moments_alone.push_back(moment_read(at));
    EXPECT_EQ(moments_alone[0], "2024-03-01 08:05:31.75 as 2024-03-01 08:05:31");
    {
        const ReadingAhead ahead{db};
        for (std::size_t at = 0; at < moments.size(); ++at) moment_read(at);
    }
    for (std::size_t at = 0; at < moments.size(); ++at) EXPECT_EQ(moment_read(at), moments_alone[at]) << moments[at];
}

// A cancel stops the select that the run waits for when it was sent ahead too: the statement that waits for its answer
// fails at once as a wait given up, and the next transaction is the database's to take.
TEST(Database, StopsAtACancelWhileItWaitsForWhatWasReadAhead) {
    TestDatabase test;
    Database& db = test.get();
    if (!db.reads_ahead()) GTEST_SKIP() << "only a server answers while the run goes on";
    const auto sleep = [&](int seconds) {
        db.value<int>("SELECT COUNT(*) FROM pg_sleep(CAST(? AS INTEGER))", seconds);
    };
    const auto started = std::chrono::steady_clock::now();
    {
        const Transaction transaction{db};
        sleep(0);
        {
            const ReadingAhead ahead{db};
            sleep(30);
        }
        std::thread interrupt{[&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            db.cancel();
        }};
        // What is gathered is sent when it is wanted, and what is read beside is waited for by the statement that
        // takes it; what is sent at once on the one connection is waited for by any statement.
        if (db.gathers_reads_ahead() || db.reads_ahead_beside()) {
            EXPECT_THROW(sleep(30), WaitGivenUp);
        } else {
            EXPECT_THROW(db.value<int>("SELECT COUNT(*) FROM MLQ"), WaitGivenUp);
        }
        interrupt.join();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    db.resume();
    Transaction after{db};
    db.insert(TnmRow{.tipo_nom = "01"});
    after.commit();
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), 1);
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

// Only a plain name is given: where the statement might write another table, or one of another schema, there is none.
TEST(Dialect, FindsTheOneTableThatAStatementWrites) {
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO MLQ (EMPLEADO) VALUES (?)", "MLQ"},
        {"INSERT INTO MLQ (EMPLEADO) SELECT U.EMPLEADO FROM UNNEST(CAST(? AS TEXT[])) AS U (EMPLEADO)", "MLQ"},
        {"  -- the period's\n  update nvn SET HORAS = CANTIDAD WHERE NVN.CANTIDAD > 0", "nvn"},
        {"DELETE FROM MEFT WHERE MEFT.EMPLEADO IN (SELECT MLQ.EMPLEADO FROM MLQ)", "MEFT"},
        {"DELETE FROM MGL", "MGL"},
        {"LOCK TABLE RRU IN EXCLUSIVE MODE", "RRU"},
        {"UPDATE public.NVN SET HORAS = 0", nullptr},
        {"DELETE FROM \"Mlq\"", nullptr},
        {"UPDATE ONLY NVN SET HORAS = 0", nullptr},
        {"LOCK TABLE MLQ, RRU", nullptr},
        {"LOCK MLQ", nullptr},
        {"DELETE MLQ WHERE EMPLEADO = ?", nullptr},
        {"WITH GONE AS (DELETE FROM MLQ RETURNING *) INSERT INTO MGL SELECT * FROM GONE", nullptr},
        {"TRUNCATE MLQ", nullptr},
        {"CREATE TABLE T (N INTEGER)", nullptr},
        {"SET search_path TO other", nullptr},
        {"SELECT 1 FROM MLQ", nullptr},
        {"/* a note */ DELETE FROM MLQ", nullptr},
        {"", nullptr},
    };
    for (const auto& [sql, table] : cases) {
        const std::optional<std::string_view> written = table_written_by(sql);
        EXPECT_EQ(written, table == nullptr ? std::nullopt : std::optional<std::string_view>{table}) << sql;
    }
}

// SQLite keeps any text in any column, whatever its declared width; a server refuses a value wider than its column.
TEST(Database, RefusesACodeThatWouldBeCutOrEndAtANul) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text holds no NUL and no more than its width";
    const std::pair<const char*, const char*> cases[] = {
        {"INSERT INTO EMP (EMPLEADO) VALUES ('E5' || char(0) || 'X')",
         "EMP.EMPLEADO holds 'E5\\0X', which is not a code without NUL characters"},
        {"INSERT INTO EMP (EMPLEADO) VALUES ('123456789012345678901')",
         "EMP.EMPLEADO holds '123456789012345678901', which is not a code of at most 20 characters"},
        {"INSERT INTO NVN (EMPLEADO, CONCEPTO) VALUES ('E7', '10011')",
         "NVN.CONCEPTO holds '10011', which is not a code of at most 4 characters"},
        {"INSERT INTO NVN (EMPLEADO, ANO) VALUES ('E7', '2024' || char(0))",
         "NVN.ANO holds '2024\\0', which is not a code without NUL characters"},
        {"INSERT INTO NVN (EMPLEADO, CONCEPTO) VALUES ('E7', X'31303031')",
         "NVN.CONCEPTO holds '1001', which is not a code written as text"},
        {"INSERT INTO EMP (EMPLEADO, F_INGRESO) VALUES ('E7', '2024-01-31' || char(0) || '9')",
         "EMP.F_INGRESO holds '2024-01-31\\09', which is not a date"},
        {"INSERT INTO NVN (EMPLEADO, VALOR) VALUES ('E7', X'1234')", "NVN.VALOR holds"},
        {"INSERT INTO CVR (CONCEPTO) VALUES ('10011')", "CVR.CONCEPTO holds '10011'"},
        // Not keys of their own tables, but a concept's policy and a loan, whose cut codes are others'.
        {"INSERT INTO CPT (CONCEPTO, POL_PERIOD) VALUES ('1001', 'LQ0011')", "CPT.POL_PERIOD holds 'LQ0011'"},
        {"INSERT INTO NVN (EMPLEADO, N_PRESTAMO) VALUES ('E7', '1234567890123')",
         "NVN.N_PRESTAMO holds '1234567890123'"},
        {"INSERT INTO NVN (EMPLEADO, CPTO_ASOC) VALUES ('E7', '10011')", "NVN.CPTO_ASOC holds '10011'"},
    };
    for (const auto& [insert, refusal] : cases) {
        TestDatabase test;
        test.get().execute(insert);
        const auto read = [&] {
            test.get().select<EmpRow>("");
            test.get().select<NvnRow>("");
            test.get().select<CvrRow>("");
            test.get().select<CptRow>("");
        };
        EXPECT_THAT(read, ThrowsMessage<Failure>(HasSubstr(refusal))) << insert;
    }
}

// Read column by column, a code is refused as in a whole row, and a text that is not declared a code is cut.
TEST(Database, RefusesACodeThatAQueryWouldCut) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text holds no NUL and no more than its width";
    TestDatabase test;
    Database& db = test.get();
    db.execute("INSERT INTO ACU (EMPLEADO, CONCEPTO, VALOR) VALUES ('E7', '10011', 5)");
    const auto read = [&] { db.query<Code<4>, double>("SELECT CONCEPTO, VALOR FROM ACU"); };
    EXPECT_THAT(read,
                ThrowsMessage<Failure>(AllOf(HasSubstr("ACU.CONCEPTO holds '10011', which is not a code of at most 4"),
                                             HasSubstr("in the row with CONCEPTO '10011'"))));
    EXPECT_EQ(std::get<0>(db.query<Text<4>, double>("SELECT CONCEPTO, VALOR FROM ACU").at(0)), "1001");

    db.execute("UPDATE ACU SET CONCEPTO = '10' || char(0) || '1'");
    EXPECT_THAT(read, ThrowsMessage<Failure>(HasSubstr("which is not a code without NUL characters")));
    db.execute("UPDATE ACU SET CONCEPTO = '1001  '");
    EXPECT_EQ(std::get<0>(db.query<Code<4>, double>("SELECT CONCEPTO, VALOR FROM ACU").at(0)), "1001");
}

// A code held as bytes reads as text, but equals none that the run binds; a server holds bytes only in a column of
// their own type.
TEST(Database, RefusesACodeHeldAsBytes) {
    TestDatabase test;
    Database& db = test.get();
    db.execute("INSERT INTO ACU (EMPLEADO, CONCEPTO, VALOR) VALUES ('E7', '1001', 5)");
    const std::string bytes = TestDatabase::is_on_server() ? "BYTEA" : "BLOB";
    const auto read = [&] {
        db.query<Code<20>, double>(joined("SELECT CAST(CONCEPTO AS ", bytes, "), VALOR FROM ACU"));
    };
    EXPECT_THAT(read, ThrowsMessage<Failure>(HasSubstr("which is not a code written as text")));
}

TEST(Database, CutsOtherTextsAndKeepsANulInThem) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text holds no NUL and no more than its width";
    TestDatabase test;
    test.get().execute_script(
        "INSERT INTO EMP (EMPLEADO, SEXO, NOMBRE) VALUES ('E7   ', 'FM', 'Ana' || char(0) || 'Rojas');"
        "INSERT INTO NVN (EMPLEADO, CONCEPTO) VALUES ('E7', '1001   ');"
        "INSERT INTO CVR (CONCEPTO, VARIABLE_) VALUES ('1001', 'RftePromedioDelSemestre')");
    const EmpRow employee = test.get().select<EmpRow>("").at(0);
    EXPECT_EQ(employee.empleado, "E7");
    EXPECT_EQ(employee.sexo, "F");
    EXPECT_EQ(employee.nombre.view(), std::string_view("Ana\0Rojas", 9));
    EXPECT_EQ(test.get().select<NvnRow>("").at(0).concepto, "1001");
    EXPECT_EQ(test.get().select<CvrRow>("").at(0).variable_, "RftePromedioDelSemes");  // a key, cut as keys are
    EXPECT_EQ(test.get().value<Text<2>>("SELECT EMPLEADO || 'X' FROM EMP"), "E7");     // a code read as a plain text
}

TEST(Database, NamesTheTableColumnAndRowOfANumberThatIsNotFinite) {
    TestDatabase test;
    test.get().execute("INSERT INTO MLQ (EMPLEADO, VALOR) VALUES ('E7', 'NaN')");
    const auto read = [&] { test.get().query<Text<20>, double>("SELECT EMPLEADO, VALOR FROM MLQ"); };
    EXPECT_THAT(read, ThrowsMessage<Failure>(AllOf(HasSubstr("MLQ.VALOR holds 'NaN', which is not a"),
                                                   HasSubstr("in the row with EMPLEADO 'E7'"))));
}

TEST(Database, TakesAnAddressForNoFile) {
    EXPECT_THAT([] { connect("file:payroll.db?nolock=1", Opening::create_if_missing); },
                ThrowsMessage<Failure>(HasSubstr("give the database as a file name")));
}

TEST(Dialect, TranslatesOnlyOutsideQuotes) {
    const char* const sql = "DATE_OF(MAX(F)) = ? AND A || 'DATE_OF(x) ||'";
    EXPECT_EQ(translate(sql, *server_dialect("Microsoft SQL Server")),
              "CAST(MAX(F) AS DATE) = ? AND A + 'DATE_OF(x) ||'");
    EXPECT_EQ(translate(sql, *server_dialect("Oracle")), "TRUNC(MAX(F)) = ? AND A || 'DATE_OF(x) ||'");
    EXPECT_EQ(translate("DATE_OF(COALESCE(F, ?)) = ? AND B = '?'", postgresql_dialect),
              "CAST(COALESCE(F, $1) AS DATE) = $2 AND B = '?'");
}

}  // namespace
}  // namespace kavro::test
