/* The kinds of what a run leaves undone, one line each, in the order of their numbers. kavro.h makes the enumeration
 * kavro_undone_kind of them; the engine and the console host read the same lines, so a new kind is one line here, at
 * the end: a host built against an earlier header reads the kinds that it knows by the same numbers.
 *
 *     KAVRO_UNDONE_KIND(name, engine's name, whose, where the rest are, heading)
 *
 * whose: what one cause of the kind belongs to, and so how a host shows it
 *     of_a_concept       a concept's cause, with how many employees it touched and the first: "concept C, whom: text"
 *     of_an_employee     one employee's cause, a line for each: "employee E: text"
 *     an_employee        the same, where naming the employee says it all: "employee E"
 *     told_by_its_text   a cause that its text names whole
 *     of_the_system      a system parameter's: its text, of no employee and no concept
 *     of_the_selection   what the host asked for: its text, told before every heading
 *     of_a_legal_value   a value of the year, once for each concept that went without it: the text is its code and year
 *     of_a_setting       a key or system parameter's value, each shown: "concept C: text", or "system parameter: text"
 * where the rest are: where a host that shows the first few lines of a kind sends the user for the others
 *     in_the_trace, in_the_trace_when_traced (when the concept's key Debug is 1), or nowhere
 * heading: what a host shows after the count of the kind's causes; "[a|b]" is a with one cause, b with more. */

/* The values of whose, for an includer that enumerates them: KAVRO_UNDONE_WHOSE(X) calls X with each. */
/* clang-format off */
#define KAVRO_UNDONE_WHOSE(X) \
    X(of_a_concept) X(of_an_employee) X(an_employee) X(told_by_its_text) \
    X(of_the_system) X(of_the_selection) X(of_a_legal_value) X(of_a_setting)
/* clang-format on */

/* a concept not liquidated for a setting that it lacks: " No liquidado por " */
KAVRO_UNDONE_KIND(KAVRO_MISSING_SETTING, missing_setting, of_a_concept, in_the_trace_when_traced,
                  "[missing setting|missing settings] left [a concept|concepts] not liquidated:")
/* a concept's policy or restriction code that names no procedure */
KAVRO_UNDONE_KIND(KAVRO_CODE_NOT_FOUND, code_not_found, of_a_concept, in_the_trace,
                  "[policy or restriction code|policy or restriction codes] not found:")
/* an employee who has no salary, and was not liquidated */
KAVRO_UNDONE_KIND(KAVRO_WITHOUT_SALARY, without_salary, an_employee, in_the_trace,
                  "[employee|employees] without salary, not liquidated:")
/* a value of the year that ESSO lacks, and that a concept went without */
KAVRO_UNDONE_KIND(KAVRO_MISSING_LEGAL_VALUE, missing_legal_value, of_a_legal_value, nowhere, "")
/* a range or a condition that takes none of the payroll's employees or agreements */
KAVRO_UNDONE_KIND(KAVRO_NOBODY_SELECTED, nobody_selected, of_the_selection, nowhere, "")
/* a system parameter whose value it cannot hold: the run went by its default */
KAVRO_UNDONE_KIND(KAVRO_UNUSABLE_SETTING, unusable_setting, of_the_system, nowhere,
                  "[system parameter|system parameters] that the run could not use:")
/* a key of a concept of the run (CVR), or a system parameter (VSV), that no rule reads */
KAVRO_UNDONE_KIND(KAVRO_UNREAD_KEY, unread_key, told_by_its_text, in_the_trace,
                  "[setting|settings] under a name that nothing reads, so the run went without [it|them]:")
/* an employee of the payroll whom the run passed over for a reason easily missed */
KAVRO_UNDONE_KIND(KAVRO_LEFT_OUT, left_out, of_an_employee, in_the_trace,
                  "[employee|employees] of the payroll not liquidated:")
/* an earlier period of the month whose movements the paid history (ACU) lacks */
KAVRO_UNDONE_KIND(KAVRO_UNCLOSED_PERIOD, unclosed_period, told_by_its_text, nowhere,
                  "[earlier period|earlier periods] of the month not closed into the paid history; close [it|them]"
                  " into ACU and run this period again:")
/* an employee paid from his hire date, though an earlier period paid him */
KAVRO_UNDONE_KIND(KAVRO_PAID_FROM_HIRE, paid_from_hire, of_an_employee, in_the_trace,
                  "[employee|employees] paid from the hire date again; mark IND_P_LIQ once a period has paid him:")
/* a numeric key (CVR) or system parameter (VSV) whose value is no number, read as 0 */
KAVRO_UNDONE_KIND(KAVRO_UNREADABLE_VALUE, unreadable_value, of_a_setting, nowhere,
                  "[value that is not a number|values that are not numbers], read as 0; write decimals with a point:")
/* a settlement's novelty left out, as the settlement (LQD) has no line of it */
KAVRO_UNDONE_KIND(KAVRO_SETTLEMENT_NOVELTY, settlement_novelty, of_a_concept, in_the_trace,
                  "[novelty|novelties] of a settlement not paid, as the settlement has no line of it in LQD (employee,"
                  " concept, loan and retirement day):")
/* one who retired in the period, whom liq:CtrolRet pays but Liq:CicloxEstado keeps out */
KAVRO_UNDONE_KIND(KAVRO_LEAVER_NOT_PAID, leaver_not_paid, of_an_employee, in_the_trace,
                  "[employee|employees] who retired in the period, not liquidated for how liq:CtrolRet and"
                  " Liq:CicloxEstado combine:")
/* one whose earlier results of the period the run cleared and did not pay again */
KAVRO_UNDONE_KIND(KAVRO_CLEARED_NOT_PAID, cleared_not_paid, of_an_employee, in_the_trace,
                  "[employee|employees] whose earlier results of the period the run cleared and did not pay again:")
/* a period whose movements the paid history (ACU) holds already, or holds twice */
KAVRO_UNDONE_KIND(KAVRO_PAID_TWICE, paid_twice, told_by_its_text, nowhere,
                  "[period|periods] that the month's figures count twice, as the paid history holds [its|their]"
                  " movements already or twice; undo the closing that put them there first:")
/* a row that names what no table holds, or contradicts another, or that a rule drops for how it is written */
KAVRO_UNDONE_KIND(KAVRO_SET_UP_SLIP, set_up_slip, of_a_concept, in_the_trace,
                  "[slip|slips] in the set-up, paid as the rules pay [it|them]; mend [it|them] and run the period"
                  " again:")
/* a text wider than the engine keeps of its column, as a widened schema may hold, cut to that width: the column, and
 * the first row that held one. It changes no pay, but the run stores and shows it cut */
KAVRO_UNDONE_KIND(KAVRO_TEXT_CUT, text_cut, told_by_its_text, nowhere,
                  "[column holds a text|columns hold texts] wider than the engine keeps, which the run stores and"
                  " shows cut:")
