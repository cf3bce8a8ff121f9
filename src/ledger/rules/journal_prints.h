#pragma once

#include "framework/data/books.h"
#include "ledger/rules/journal_prints.table.h"

// The rows of the prints of the journal: by period or by days, turnovers, the movements of an account and the check of
// documents whose sides differ.
namespace obrix::ledger {

/// `volxx`: what is printed.
enum class JournalForm { Journal = 1, Turnovers, TurnoversByCentre, Movements, DebitMovements, CreditMovements, Check };

/// What the form asks for.
struct JournalConditions {
    static JournalConditions initial(Books& books, QChar area);

    /// `qdenik`: " " all books, "P", "B", "D" or "O".
    QChar area = u' ';
    /// `qqood`, `qqodo`.
    Period from, to;
    /// `qqtyp`: a desk, bank account or invoice type; blank for all.
    QString kind;
    /// `qquct`, `_pstr`: for the movements of an account. A centre ending in 99 stands for its hundred.
    int account = 0, centre = 999;
    /// `qdat`: the journal of cash or bank documents of these days.
    bool byDays = false;
    QDate dayFrom, dayTo;
    /// `ipodtrh`: a line under each accounting case.
    bool underline = true;
    JournalForm form = JournalForm::Journal;
};

/// The lines of the journal in the order of their documents. In the invoice books a saldo line stands with the invoice
/// that it settles. An empty cash line takes the text of its document.
std::vector<JournalRow> journalRows(Books& books, const JournalConditions& conditions);

/// The same of lines that are chosen already, in their order.
std::vector<JournalRow> journalRowsOf(Books& books, QChar area, const std::vector<Hlaknif>& lines);

/// The cash documents or bank items of the days, each followed by its lines; one without lines stands alone. Refuses
/// for the invoice books.
std::vector<DayJournalRow> dayJournalRows(Books& books, const JournalConditions& conditions);

/// By account, or by account and centre, in their order.
std::vector<TurnoverRow> turnoverRows(Books& books, const JournalConditions& conditions, bool byCentre);

/// The lines of one account and the centres chosen; only those with a debit, or a credit, when asked so.
std::vector<JournalRow> movementRows(Books& books, const JournalConditions& conditions);

/// The documents of each period whose debits and credits differ.
std::vector<CheckRow> checkRows(Books& books, const JournalConditions& conditions);

/// `vyber`: which book the turnovers and movements cover, such as "-POKLADNA P1".
QString bookCaption(const JournalConditions& conditions);

/// What is said when the journal by days is asked of an invoice book.
inline constexpr const char* onlyCashOrBankByDays = "Po dnech pouze za pokladnu nebo banku.";

} // namespace obrix::ledger
