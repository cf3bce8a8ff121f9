#pragma once

#include "framework/data/document_keys.h"
#include "framework/store/any_table.h"
#include "framework/values/period.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <future>
#include <map>
#include <optional>
#include <set>

namespace obrix::inline data {
class Books;
}

// The steps "Pokladna", "Banka" and "Faktury": the documents of the new year's periods and the invoices still open
// reach the new year, with the journal lines of cash documents and invoices given their documents' IDs. The cash and
// bank payments of the new year's periods come over open, without their pairings, so each old invoice that they paid
// comes over owing again what they took. A payment of the old year stays there: what it was posted or paired in the
// new year's periods comes over as journal lines, and an invoice of the new year that it paid owes that no more.
//
// The new folder's own documents of the new year follow the carried ones; those of earlier periods go. A document that
// the new folder holds already, by its ID or, where the old row has none, by the ID that its copy was given (made of
// what the old row says) or by its key, stays as it is there with its journal lines and copies, in the place that the
// old folder gives it: so a second run carries nothing twice, also where the old year gave the row an ID since. So does
// a bank item of the same statement line, date, amount, symbol and counter account under an ID of its own, as where a
// statement was loaded into both years, and one of that line and amount alone, as repaired since, where no other item
// of either folder shares them. A cash document of the same place, kind, date, amounts, VAT, symbol, partner and texts
// is held the same way, as where a desk's month from another installation was taken into both years, where no other
// document of either folder is alike and it is no row of a split document.
//
// Each step keeps, in PREVEDENE, the old documents that it carried or held: one of them that the new folder holds no
// more was deleted there, and stays deleted with its journal lines, while the old folder still has it to carry. One
// that the old folder changed in what tells it, or that a run left behind since, is another document for the next run.
// Of a cash document or invoice with an ID the step keeps also, without an ID, the one that it would take by what it
// says: the old year's repair of IDs gives every document another, and what it says still tells it then.
namespace obrix::novyr {

/// The old documents of a book that the last run carried or held: by ID, or by key where a bank item had none.
/// `fingerprints` are what a first run that copied the cash documents whole kept of each beside its ID: its kind, desk,
/// period, number and amount in haléře. They tell a document only once no old one keeps an ID that the last run kept,
/// as the old year's repair of IDs gives every one another.
struct CarriedBefore {
    std::set<QString> ids, keys, fingerprints;

    bool empty() const { return ids.empty() && keys.empty(); }
    bool contains(const QString& id, const QString& key) const
    {
        return id.isEmpty() ? keys.contains(key) : ids.contains(id);
    }
};

/// What the steps share while they run.
struct Carrying {
    Books& fresh;
    QString oldFolder;
    /// `nobdobi`.
    Period firstPeriod;
    /// Every document placed so far, carried or held, in the order cash, bank, invoices.
    DocumentKeys keys;
    /// The cash documents are not in `keys` yet: they are all in the new table, in their order.
    bool cashKeysPending = false;
    /// The IDs of the documents that the new folder held already, and of the old ones that it held under IDs of
    /// their own.
    std::set<QString> held;
    /// The old IDs of a split document's rows that the new folder holds under IDs of its own, by those.
    QHash<QString, QString> heldUnderOwnIds;
    /// Whether an old document that a step read still has an ID that the last run kept, the rows of a split document
    /// held under the new folder's own IDs aside: the old year's repair of IDs, which gives every row of every book
    /// another, has not run since. A step that asks it before the other books' steps ran reads their old tables'
    /// IDs for it.
    bool idsKeptSinceLastRun = false;
    /// The first letters of the journal types of those documents' books: "P", "B" or "F".
    std::set<QChar> heldBooks;
    /// The first letters of the document types whose old journal lines the steps carry: "P" cash, "B" bank, "F"
    /// invoices.
    QStringList journalTypes = {"P", "B", "F"};
    /// Those old journal lines of the new year's periods, read once for the journal steps.
    std::optional<std::vector<Hlaknif>> oldLines;
    /// Whether the old journal has lines of bank items and of invoices in the new year's periods that their steps
    /// carry, sought beside the steps before theirs.
    std::optional<std::future<bool>> bankLines, invoiceLines;
    /// Whether the old folder has cash documents of the new year's periods that a closing moved to the interim
    /// account, sought beside the code lists.
    std::optional<std::future<bool>> closedCash;
    /// The IDs of the documents of the old cash lines that lack them, by the lines' record numbers, sought among the
    /// old documents beside the steps before the cash lines' own.
    std::optional<std::future<AnyTable::TextsByRecord>> cashLineIds;
    /// The first letters of the payments that came over open to be paired anew: "P" once the cash step ran, "B" once
    /// the bank step ran. Only what those took off an old invoice is owed on it again, and only what the old year's
    /// payments of those books took off an invoice of the new year stays taken, as their lines come over.
    QString reopenedPayments;
    /// By the first letter of their books' journal types, the carried documents that may be one with a document of
    /// the new folder's own kept beside them, as the box after the run names them.
    std::map<QChar, QStringList> keptBoth;
    /// The texts of the boxes that the run leaves to be shown once it is stored.
    QStringList notices;
    /// The old year's cash documents and bank items that the new journal held lines of in the new year's periods before
    /// the journal steps, by book and ID or place.
    std::optional<QSet<QString>> paymentLinesBefore;
    /// The desks of the cash documents that the run left deleted, whose balances hold them no more.
    std::set<QString> desksOfDeleted;
    /// What the last run kept in PREVEDENE, by book, read once for all the steps: a step reads its book's before it
    /// replaces them, and no step writes another's.
    std::optional<std::map<QString, CarriedBefore>> lastKept;
    /// The decimals other than 2 with which the old year's table keeps the cash documents' amounts: a first run that
    /// copied the documents whole, in an earlier version, kept their fingerprints with those.
    std::optional<int> cashAmountDecimals;
    /// The books whose rows in PREVEDENE this run has written.
    std::set<QChar> keptNow;
};

/// The stop texts that the old folder gives before the steps: unposted cash documents before the closing, unposted
/// invoices of the old year. They stop nothing.
QStringList documentWarnings(Books& old, Period firstPeriod, bool cash, bool invoices);

/// Starts, at the start of the transaction, the search for the old cash documents that a closing moved to the interim
/// account, which the cash step looks at only where there are any.
void seekClosedCash(Carrying& carrying);
/// Starts, at the start of the transaction, the search for the IDs of the cash lines' documents where the cash
/// documents of the new year will be copied as they are.
void seekCashLineIds(Carrying& carrying);

/// Starts, at the start of the transaction, the search for the old bank lines that carryBankItems() takes, so that it
/// need not read the old journal again where there are none.
void seekBankLines(Carrying& carrying);

/// Each runs within the caller's transaction. The two journal steps give their number of lines whose document was not
/// found.
int carryCash(Carrying& carrying);
void carryBankItems(Carrying& carrying);
int carryInvoices(Carrying& carrying);

/// Whether a cash document of the new folder at the place of an old one without an ID is the copy of it that an earlier
/// run carried, as the cash step tells it.
bool isCarriedCashCopy(const Pokladna& there, const Pokladna& old);

/// The tables that the steps read and write.
QStringList cashTables();
QStringList bankTables();
QStringList invoiceTables();

} // namespace obrix::novyr
