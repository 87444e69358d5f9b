/*
 * Builds a company of any size inside the database from a small sample. The sample's payslips are
 * completed first, then each source employee gets a year of history, and last every table with an
 * employee column has its rows replaced by one set for each copy. Two temporary tables steer that
 * last step: COPIES pairs each new code with its source, and LOANS holds the loan numbers that
 * have to change with the employee.
 */
#include "large_company.hpp"

#include <functional>

#include "host/sample.hpp"
#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"
#include "shared/schema.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/tables.hpp"

namespace kavro::bench {
namespace {

// Adds to the sample the concepts that an employee does not have yet, as NOT EXISTS skips those he
// has. The new 2201 rows carry a bare 'L' until the UPDATE makes it 'L' and the employee's code,
// by which the next INSERT finds them to create their loans. ACU is emptied so that it holds only
// the history added afterwards.
constexpr const char* whole_payslips = R"sql(
    INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CCOSTO, CONCEPTO, HORAS, VALOR, N_PRESTAMO,
                     F_NOVEDAD, F_P_LIQ)
    SELECT '01', '01', '2024', '04', '01', '01', EMP.EMPLEADO, EMP.CCOSTO, EXTRA.CONCEPTO, EXTRA.HORAS, EXTRA.VALOR,
           CASE EXTRA.CONCEPTO WHEN '2201' THEN 'L' ELSE '' END, CPR.F_FIN, CPR.F_FIN
    FROM EMP, CPR, (SELECT '1011' AS CONCEPTO, 2 AS HORAS, 0 AS VALOR UNION SELECT '1010', 0, 250000
                    UNION SELECT '2201', 0, 100000) EXTRA
    WHERE CPR.TIPO_NOM = '01' AND CPR.ANO = '2024' AND CPR.MES = '04' AND EMP.TIPO_NOM = '01'
      AND NOT EXISTS (SELECT 1 FROM NVN WHERE NVN.EMPLEADO = EMP.EMPLEADO AND NVN.CONCEPTO = EXTRA.CONCEPTO);
    UPDATE NVN SET N_PRESTAMO = 'L' || EMPLEADO WHERE N_PRESTAMO = 'L';
    INSERT INTO MSP (EMPLEADO, N_PRESTAMO, MONTO_T, CUOTA)
    SELECT EMPLEADO, N_PRESTAMO, 2400000, VALOR FROM NVN WHERE N_PRESTAMO = 'L' || EMPLEADO;
    DELETE FROM ACU;
)sql";

void add_year_of_history(Database& db, const Text<20>& employee) {
    constexpr std::pair<const char*, double> payslip[] = {{"1001", 3'000'000}, {"1010", 250'000}, {"1011", 31'250},
                                                          {"1201", 162'000},   {"2001", 131'250}, {"2002", 131'250},
                                                          {"2003", 32'800},    {"2101", 45'000},  {"2201", 100'000}};
    // Months 13 to 15 stand for January to March of 2024, which is why ANO and MES are taken from
    // `paid` and not from the counter. Twelve months of nine concepts make 108 rows an employee.
    for (int month = 4; month < 16; ++month) {
        const Day paid = Day::of(2023, month, 1).last_of_month();
        for (const auto& [code, value] : payslip) {
            db.insert(AcuRow{.empleado = employee,
                             .concepto = code,
                             .ano = padded_text(paid.year(), 4),
                             .mes = padded_text(paid.month(), 2),
                             .periodo = "01",
                             .tipo_nom = "01",
                             .clase_nom = "01",
                             .f_p = {paid},
                             .horas = code == payslip[0].first ? 240.0 : 0.0,
                             .valor = value});
        }
    }
}

// Leaves out the serial column, so that inserted rows get new keys. The target columns and the
// values selected for them both come from here, which keeps them in the same order.
std::string list_of(const Table& table, const std::function<std::string(const std::string&)>& written) {
    std::string list;
    for (const Column& column : table.columns()) {
        if (column.kind != ColumnKind::serial) list += (list.empty() ? "" : ", ") + written(column.name());
    }
    return list;
}

// Replaces each row of a sample employee by one for each of his copies, who get loans of their own.
void copy_rows(Database& db, const Table& table) {
    // A table without the owner column is left as it is. In the others, rows whose owner is not a
    // source in COPIES disappear, because the DELETE takes them all and the join brings back only
    // the copies.
    const std::string owner = table.name() == "OGR" ? "OFICIO" : "EMPLEADO";
    if (table.column(owner) == nullptr) return;
    const std::string values = list_of(table, [&](const std::string& name) -> std::string {
        if (name == owner || name == "DOCTO_IDENT") return "C.CODE";
        if (name != "N_PRESTAMO") return "T." + name;
        // Only numbers found in LOANS are rewritten, to 'L0000012' for copy 0000012; other values
        // of the column stay. The same rule in each table keeps a loan and the rows that name it
        // together.
        return "CASE WHEN EXISTS (SELECT 1 FROM LOANS WHERE LOANS.N_PRESTAMO = T.N_PRESTAMO) THEN 'L' || C.CODE ELSE "
               "T.N_PRESTAMO END";
    });
    db.execute_script(joined("CREATE TEMPORARY TABLE SAMPLE_ROWS AS SELECT * FROM ", table.name(), "; DELETE FROM ",
                             table.name(), "; INSERT INTO ", table.name(), " (", column_list(table), ") SELECT ",
                             values, " FROM COPIES C CROSS JOIN SAMPLE_ROWS T WHERE T.", owner,
                             " = C.SOURCE; DROP TABLE SAMPLE_ROWS"));
}

}  // namespace

std::string column_list(const Table& table) {
    return list_of(table, [](const std::string& name) { return name; });
}

void create_large_company(Database& db, int employees) {
    create_tables(db, joined(sample_company, whole_payslips));

    Transaction transaction{db};
    // The copies are of the monthly payroll's employees, whom the benchmark liquidates.
    const auto sources =
        db.query<Text<20>>("SELECT EMPLEADO FROM EMP WHERE IS_BLANK(ESTADO) AND TIPO_NOM = '01' ORDER BY EMPLEADO");
    // Written for the sources alone, before the copying, which then multiplies these rows along
    // with the rest.
    for (const auto& [employee] : sources) add_year_of_history(db, employee);

    // LOANS is filled before the loop over the tables, because that loop replaces the rows of MSP
    // too.
    db.execute_script(
        "CREATE TEMPORARY TABLE COPIES (CODE VARCHAR(20), SOURCE VARCHAR(20));"
        "CREATE TEMPORARY TABLE LOANS AS SELECT N_PRESTAMO FROM MSP");
    // Sources are taken in rotation: with three of them, copy 3 gets code 0000004 and the rows of
    // the first. With fewer copies than sources, the later sources are dropped.
    for (int copy = 0; copy < employees; ++copy) {
        db.execute("INSERT INTO COPIES VALUES (?, ?)", padded_text(copy + 1, 7),
                   std::get<0>(sources[copy % sources.size()]));
    }
    for (const Table* table : all_tables()) copy_rows(db, *table);
    // A garnishment's novelty names its order by the key, and each copy's order has a new one.
    db.execute(
        "UPDATE NVN SET N_PRESTAMO = (SELECT '' || CNSEBE FROM EBE WHERE EBE.EMPLEADO = NVN.EMPLEADO) WHERE CONCEPTO = "
        "'2210'");
    transaction.commit();
}

}  // namespace kavro::bench
