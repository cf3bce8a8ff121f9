#pragma once

#include "cash/rules/foreign_table.h"
#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

// The cash book of the VUKw program: its rows `POKLADNA.DBF` and its posting kinds `POKLD.DBF`. A run takes the rows of
// one desk that VUKw has not handed over yet, posts those of a known kind, pairs payments with open invoices, and then
// marks the rows in VUKw's own file. Each row taken names its source in `TIP`, so that a row stored by a run that could
// not mark it is only marked by the next one.
namespace obrix::cash {

/// VUKw's files, read whole.
struct ForeignCashBook {
    /// A row of VUKw's cash book, in our layout where it has one.
    struct Row {
        RecordNumber recno = 0;
        /// Handed over already.
        bool exported = false;
        /// Its own fields: desk, period, row, type, date, amounts, partner, texts, VAT split and symbol.
        Pokladna document;
        /// The code of its posting kind, as a key; empty when it has none.
        QString kind;
        /// The centre of the counter-account line.
        int counterCentre = 0;
    };
    struct Kind {
        int account = 0;
        QString taxKind;
        /// Its record in the file of kinds.
        RecordNumber recno = 0;
    };

    QString rowFile, kindFile;
    std::vector<Row> rows;
    /// By code, the first of each.
    std::map<QString, Kind> kinds;
};

/// Refuses what cannot be read or lacks a field, a row file that cannot be written, and a row not yet handed over whose
/// value our field cannot take. Without `NAZ2PO` the names are in code page 852.
ForeignCashBook readForeignCashBook(const QString& rowFile, const QString& kindFile);

/// What a stored row keeps in `TIP` of its source: "VUKw P1 201203 P 15", with the source's desk, period, direction and
/// row number.
QString sourceOf(const Pokladna& source);

/// One run: the desk and the period of the first row that is new (not handed over, of a desk of ours, not later than
/// that desk's accounting period and not yet taken), with the rows of that desk and period still to be taken.
struct CashBookRun {
    QString desk;
    Period period;
    /// Indexes into the rows of the book.
    std::vector<std::size_t> rows;
};
std::optional<CashBookRun> nextRun(Books& books, const ForeignCashBook& book);

/// Refuses a run whose first row the desk holds already by row number and amounts, in its period or a later one (where
/// a run puts it), unless a row taken from VUKw names it.
void requireNotLoaded(Books& books, const ForeignCashBook& book, const CashBookRun& run);

/// Stores the rows of the run that no stored row names yet, in one transaction: each posted by its kind or paired
/// with an open invoice of its symbol, or left open; the desk's balance and counters follow each row. Gives the number
/// of rows stored. VUKw's rows are in CZK: a desk kept in a foreign currency is refused. `onRow` may show how far the
/// work is.
int storeCashBookRun(Books& books, const ForeignCashBook& book, const CashBookRun& run,
                     const posting::PostingLocks& locks, const std::function<void(const Pokladna&)>& onRow = {});

/// Marks as handed over, in VUKw's file, every row not yet marked that a stored row names. Gives how many.
int markTakenRows(Books& books, const ForeignCashBook& book);

} // namespace obrix::cash
