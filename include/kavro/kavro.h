/* KAVRO, a liquidation engine for Colombian payroll: what a host needs.
 *
 *     KAVRO_INIT(NULL, NULL);
 *     if (kavro_open("payroll.db") == KAVRO_DONE && kavro_prepare(&period) == KAVRO_DONE) O_LQD("");
 *     if (kavro_outcome() != KAVRO_DONE) puts(kavro_error());
 *     KAVRO_KILL();
 *
 * There is one engine in a process, and it takes no lock: call it from one thread at a time. Calls from different
 * threads one after another are fine; only kavro_interrupt may be called while another call is in progress, from any
 * thread or from a signal handler.
 * Texts are UTF-8, and NULL counts as blank; a NULL in place of any other pointer that a call needs fails it.
 * A text that the engine hands to a callback holds until that returns; that of kavro_error, until the next call of the
 * engine other than kavro_outcome, kavro_error, kavro_question and kavro_interrupt.
 *
 * Every call that returns a kavro_status can fail, and so can O_LQD, KAVRO_INIT, KAVRO_KILL, kavro_set_host and the
 * policies below, which tell it through kavro_outcome; a refused call changes nothing. Only O_LQD can end declined
 * (KAVRO_DECLINED) or untold (KAVRO_UNTOLD).
 *
 * A code that a host gives (of the period, an employee, a concept) has its trailing blanks set aside, in every call
 * and listing: "001   " is "001". Leading blanks and case count. A code longer than its field once its trailing blanks
 * are set aside is refused by kavro_prepare and kavro_set, not cut: it would name another period or employee; a listing
 * finds nothing of it.
 *
 * From inside a callback (of a run, a listing, kavro_open or kavro_create) every function of the engine is refused, as
 * a failure that kavro_outcome tells, save kavro_interrupt, kavro_question, kavro_outcome and kavro_error: KAVRO_INIT
 * and KAVRO_KILL, kavro_open, kavro_create, kavro_prepare, kavro_set, kavro_set_host, O_LQD, kavro_summarise,
 * kavro_count_replaced, the listings, the policies and the restriction procedures. What the engine was doing goes on as
 * though the call had not been made.
 */
#ifndef KAVRO_KAVRO_H
#define KAVRO_KAVRO_H

#define KAVRO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef enum kavro_status {
    KAVRO_DONE = 0,     /* the call did what it was asked; a run is stored */
    KAVRO_FAILED = 1,   /* nothing was changed; kavro_error says why */
    KAVRO_DECLINED = 3, /* the user answered No; nothing was changed */
    KAVRO_UNTOLD = 5    /* a run whose commit failed in a way that leaves unknown whether it was stored: look at the
                           period before running it again; kavro_error says why */
} kavro_status;

/* Start-up and shut-down, each effective once in a process. The two handles stand for a host's own error handler and
 * settings; the engine keeps no reference to them and reads no settings file, so they may be NULL, and change nothing.
 * KAVRO_INIT again does nothing, and after KAVRO_KILL every call that needs the database fails. KAVRO_KILL closes the
 * database and forgets its location. Before KAVRO_INIT it does nothing; while a run or a listing is in progress, or
 * from a callback, it does nothing but fail. Once it has shut the library down, kavro_outcome is KAVRO_DONE. */
KAVRO_API void KAVRO_INIT(void* error_handler, void* ini_manager);
KAVRO_API void KAVRO_KILL(void);

/* How the last call that can fail ended, O_LQD included, and one line that says what was wrong; blank when nothing
 * was, but after a run that ended done or declined and whose trace could not be stored in RRU, which it says. */
KAVRO_API kavro_status kavro_outcome(void);
KAVRO_API const char* kavro_error(void);

/* Opens the payroll database at a location:
 *
 *     payroll.db                                 an SQLite file (":memory:", a database in memory); a "file:" address
 *                                                is refused, since its options could open it without its locks
 *     postgresql://kavro@host/payroll            PostgreSQL through libpq, a connection URI (also postgres://); the
 *                                                password comes from PGPASSWORD or the password file when it has none
 *     odbc:Driver=...;Server=...;Database=...    a server through ODBC, "odbc:" in any case and a connection string
 *
 * Once the new one is open, the one that was open is closed, and its prepared period with it. An opening that fails,
 * or is stopped, changes nothing: the database that was open stays open, with its period and its location.
 *
 * It waits to open the database within these bounds, and a request to stop (kavro_interrupt) ends the waits marked so
 * at once, failing with "interrupted: nothing was changed":
 * - SQLite: while another program holds the file locked, for as long as it does, calling the progress callback now
 *   and then (is_waiting set); stopped at once.
 * - libpq: the connection, within the address's connect_timeout (10 s when it has none); stopped at once.
 * - ODBC: the login, within 10 s, or the bound that the location gives its driver (PostgreSQL's driver takes
 *   pqopt={connect_timeout=N}); stopped at once after the server has taken the connection, by shutting down the
 *   socket that the login opened, and before that only by its bound.
 * Once connected, it waits for a server's answers as O_LQD does. A request made before the call is dropped. */
KAVRO_API kavro_status kavro_open(const char* database);

/* Opens a database that has no payroll tables yet, creates them and runs an SQL script on them, all or nothing. */
KAVRO_API kavro_status kavro_create(const char* database, const char* script);

typedef struct kavro_period {
    const char* type;   /* payroll type */
    const char* class_; /* payroll class */
    const char* year;   /* four digits */
    const char* month;  /* two digits */
    const char* period; /* two digits */
} kavro_period;

/* Reads a period of the calendar, its payroll and the concepts. The variables below go back to their defaults, and
 * a request to stop made before the call is dropped. It waits for another program's lock as kavro_open does. When
 * the connection to a server has been lost since the last call, or in the last run, the database is opened again
 * first, within kavro_open's bounds; when that fails, the lost database and its location are kept, and the next
 * kavro_prepare tries again. The location is forgotten only when kavro_open or kavro_create opens another, and by
 * KAVRO_KILL.
 *
 * A kavro_prepare that fails on the database (the calendar lacks the period, a statement fails, it is stopped) leaves
 * no period prepared, and so does opening a database; one refused for its period (NULL, a code too long) changes
 * nothing. Without a period, kavro_set, O_LQD, kavro_summarise, kavro_count_replaced and the listings of the period
 * fail. A run that fails leaves its period prepared. */
KAVRO_API kavro_status kavro_prepare(const kavro_period* period);

typedef enum kavro_variable {
    KAVRO_TIPNMN,       /* kind of run: "N" (or blank) normal, the default; "P" vacations, "V" reported values,
                           "D" additional, "I" first; in either case; any other fails */
    KAVRO_TIPPRC,       /* "R" (or "r"): a re-run of one employee; blank, the default, a run of the selection; any
                           other fails */
    KAVRO_E_D,          /* that employee: a code of up to 20 characters */
    KAVRO_IND_CONVENIO, /* "1": the agreement cycle, with the classification CONVENIO; "0" or blank, the default,
                           none; any other fails */
    KAVRO_FILTRADO,     /* the SQL condition on EMP of the classification "WEB" */
    KAVRO_PROCESO_WEB,  /* "Kelbix.exe": the web host, which is shown no box */
    KAVRO_USUARIO,      /* the user, stored with the movements */
    KAVRO_CIAUSR,       /* the user's company */
    KAVRO_CNFOPCION,    /* the host's version, for the trace */
    KAVRO_ASKS_NOTHING  /* "1": a host that shows no box, as the web host; "0" or blank, the default, one that does;
                           any other fails. Either this or the name "Kelbix.exe" in KAVRO_PROCESO_WEB makes it so */
} kavro_variable;

/* A value that the variable cannot hold (a code that is too long, a kind or a switch that the run does not know)
 * fails, and the variable keeps what it held. Trailing blanks are set aside, but for KAVRO_FILTRADO, whose condition
 * is taken as it is given. */
KAVRO_API kavro_status kavro_set(kavro_variable variable, const char* value);

typedef struct kavro_progress {
    const char* employee; /* or the stage of the run */
    const char* concept_; /* or the closing text */
    int employees_counted;
    int employees_to_process;
    int employees_liquidated;
    int is_waiting; /* non-zero while a statement waits for another program's lock on the database */
} kavro_progress;

/* Any callback may be NULL; without `ask` the answer is No. In a text, a vertical bar starts a new line. */
typedef struct kavro_host {
    void* user;
    int (*ask)(void* user, const char* caption, const char* text); /* non-zero for OK */
    void (*notify)(void* user, const char* caption, const char* text);
    void (*stop)(void* user, const char* text);                   /* the report of a run that has failed */
    void (*progress)(void* user, const kavro_progress* progress); /* called very often */
} kavro_host;

/* The questions that a run may ask, by their names. OK goes on; No declines the run. */
#define KAVRO_ASKS_PENDING_SENDINGS "pending_sendings"           /* modules have novelties that they have not sent */
#define KAVRO_ASKS_REPLACE_RESULTS "replace_results"             /* the period has results: delete them and go on? */
#define KAVRO_ASKS_RERUN_WITHOUT_RESULTS "rerun_without_results" /* a re-run of an employee who has none */

/* From inside `ask`, the name of the question that it is asked; blank anywhere else. It holds until `ask` returns. */
KAVRO_API const char* kavro_question(void);

/* Refused from a callback, as a failure that kavro_outcome tells; accepted, it leaves kavro_outcome as it was. */
KAVRO_API void kavro_set_host(const kavro_host* host);

/* Liquidates the prepared period, all or nothing; kavro_outcome tells how it ended: done and stored, declined or failed
 * with nothing changed, or untold when its commit failed so that whether it was stored cannot be known (the disk
 * keeps failing, or a server's answer was lost and the server could not be asked again). The selection
 * is three fields of 20 characters, padded with blanks: a classification (blank for everyone) and the two ends of its
 * range.
 *
 * On a server, a run that waits for another program's lock waits for as long as it is held. A connection that hears
 * nothing from the server for the location's keep-alive time (keepalives_idle, then keepalives_count probes
 * keepalives_interval apart: 40 s by default; through ODBC as the location gives them to PostgreSQL's driver, in
 * pqopt={...}) asks a new connection whether the server still answers, and fails with "nothing was changed" when it
 * does not; a commit whose answer is lost is asked about in the same way before it is told untold. */
KAVRO_API void O_LQD(const char* selection);

/* Asks the run, kavro_open or kavro_prepare in progress to stop: it fails with "interrupted: nothing was changed" at
 * its next step, or at once when it waits for another program's lock or for the server's answer (within a second
 * through ODBC, where it closes the connection when the driver's cancel has not ended the statement, and where a
 * commit is not stopped; kavro_open's waits say which are stopped at once), and the request is spent. A request made
 * while none is in progress stops the next O_LQD, unless kavro_open or kavro_prepare comes first and drops it. It sets
 * a flag and cancels the statement that waits, so a signal handler or another thread may call it, and it returns at
 * once, whatever the network does. */
KAVRO_API void kavro_interrupt(void);

/* After a run that did not end done (declined, failed or untold), the summary and the count of replaced results are 0,
 * and kavro_list_undone tells what the run met before it ended. */
typedef struct kavro_summary {
    int employees;  /* liquidated by the last run; 0 when it did not end done */
    long movements; /* that the last run stored in the period; 0 when it did not end done */
} kavro_summary;

KAVRO_API kavro_status kavro_summarise(kavro_summary* summary);

/* How many employees had earlier results of the period that the last run deleted and liquidated again. A run deletes
 * those of the employees that it pays again; a normal run clears its whole selection's, and names in what it left
 * undone each employee that it cleared and did not pay again, who is not counted here. */
KAVRO_API kavro_status kavro_count_replaced(int* employees);

/* The kinds of what a run left undone, listed with what each means in kavro/undone_kinds.h. They keep their numbers: a
 * new one comes after the last, so a host should pass over one that it does not know. */
typedef enum kavro_undone_kind {
#define KAVRO_UNDONE_KIND(name, engine_name, whose, where_the_rest_are, heading) name,
#include "undone_kinds.h"
#undef KAVRO_UNDONE_KIND
    KAVRO_UNDONE_KINDS /* how many kinds this header knows */
} kavro_undone_kind;

typedef struct kavro_undone {
    kavro_undone_kind kind;
    long of_kind; /* how many causes of its kind the run met */
    const char*
        employee; /* the first that it touched; blank for a legal value, a system parameter, a key and a selection */
    const char* concept_;
    const char* text; /* the trace line; for a legal value, its code in ESSO and the year; for a system parameter,
                         what it holds and what it may; for a selection, what it asked; for a value that is no
                         number, the key, its value and for how many employees it was read */
    long employees;   /* how many employees this cause touched; 0 when it is no employee's. Fields are only ever added
                         here, at the end, so that a host built against an earlier header reads the others as before */
} kavro_undone;

/* What the last run left undone, whatever the trace switch says: each cause once, of each kind the first few, in the
 * order met, each legal value once for each concept that went without it, and each value that is no number once for
 * each key (of a concept, or blank for a system parameter). The trace table RRU has every line. The callback must not
 * call the engine. A host should pass over a kind that it does not know. */
KAVRO_API kavro_status kavro_list_undone(void (*each)(void* user, const kavro_undone*), void* user);

typedef struct kavro_movement {
    const char* employee;
    const char* name;
    const char* concept_;
    const char* description;
    int is_deduction;
    int is_pending; /* withheld for a later period: not part of this one's pay */
    double hours;
    double value;
    long key;                /* CNSMLQ, which the database gave the row */
    const char* cost_centre; /* CCOSTO */
    const char* loan;        /* N_PRESTAMO: the loan, savings account or garnishment order; blank for none */
    double quantity;         /* CANTIDAD */
    double base;             /* BASE: the amount on which the value was computed */
} kavro_movement;

/* The prepared period's movements by employee and priority, and the last run's messages; with a blank employee,
 * everyone's. "001   " lists what "001" does. The callback must not call the engine: see the top of this header. */
KAVRO_API kavro_status kavro_list_movements(const char* employee, void (*each)(void* user, const kavro_movement*),
                                            void* user);
KAVRO_API kavro_status kavro_list_messages(const char* employee,
                                           void (*each)(void* user, const char* employee, const char* text),
                                           void* user);

typedef struct kavro_trace_line {
    long run;             /* each run's number is one more than the one before */
    long line;            /* its place among the run's lines, from 1 */
    const char* concept_; /* the concept whose filters or policy it tells of; blank outside them */
    const char* text;
} kavro_trace_line;

/* The last run's trace lines of one employee, in the order written; of one of his concepts only, unless `concept_` is
 * blank. It needs an open database, not a prepared period. The callback must not call the engine. */
KAVRO_API kavro_status kavro_list_trace(const char* employee, const char* concept_,
                                        void (*each)(void* user, const kavro_trace_line*), void* user);

/* The same, of the run numbered `run`; 0 is the last, a run that wrote no trace lists nothing, and a negative number
 * fails. Neither changes the database. */
KAVRO_API kavro_status kavro_list_run_trace(long run, const char* employee, const char* concept_,
                                            void (*each)(void* user, const kavro_trace_line*), void* user);

/* Where to look for an employee's trace. */
typedef struct kavro_trace_runs {
    long last;             /* the number of the last run that wrote the trace; 0 when none has */
    long last_of_employee; /* of the last that wrote a line of the employee (of the concept, when one is named) */
    int employee_exists;   /* whether EMP holds the employee */
    int concept_traced;    /* whether the concept named has the key Debug, set to a number other than 0 */
} kavro_trace_runs;

/* Fills `runs` for an employee (his code is required), and for one of his concepts unless `concept_` is blank. It
 * needs an open database, not a prepared period, and changes nothing; it calls back nobody. */
KAVRO_API kavro_status kavro_find_trace(const char* employee, const char* concept_, kavro_trace_runs* runs);

/* The policies (LQ001 to LQ74P), RCALL, the restriction procedures, PROPORC, VLR_NETO and TOTAL are exported too, each
 * as `void NAME(void)`. The run calls them itself for its concepts; called by the host, outside a run or from one of
 * its callbacks, they store nothing, and fail. */

#ifdef __cplusplus
}
#endif

#endif
