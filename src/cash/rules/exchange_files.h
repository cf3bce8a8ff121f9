#pragma once

#include "cash/rules/exchange_files.table.h"
#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

#include <QHash>

#include <map>
#include <tuple>

// A desk's month travels to another installation as a pair of tables: "PO_" + desk + "_" + YYMM with its documents,
// and "PD_" with their journal lines. The sender closes what is still open, the receiver takes it open and posts it.
namespace obrix::cash {

/// The area of `NASTIMP` that holds the folders of the exchange.
constexpr int cashExchange = 4;

/// The settings of the exchange, when they have been set up.
std::optional<Nastimp> exchangeSettings(Books& books);
/// Adds the settings record when there is none.
Nastimp ensureExchangeSettings(Books& books);
/// The absolute folder that a kept folder names: relative ones are seen from the start folder.
QString exchangeFolder(const Station& station, const QString& kept);

/// "P1_1203": the desk without outer blanks and the period's YYMM.
QString exchangeStem(const QString& desk, Period period);
QString documentFileName(const QString& desk, Period period);
QString lineFileName(const QString& desk, Period period);
/// The name of the journal file that belongs to a documents file: "PD" in place of its first two letters.
QString lineFileNameOf(const QString& documentFileName);

/// The desks that have a document of the period, in the order of their codes.
QStringList desksWithDocuments(Books& books, Period period);

/// Writes the pair of the desk's month into `folder`, replacing files of the same names, and once both are whole
/// closes the documents that are still open to the desk's interim accounts as fully posted: the receiver posts them.
/// `onDocument` may show how far the work is. Gives the paths of the two files.
QStringList exportDesk(Books& books, const QString& folder, const QString& desk, Period period,
                       const posting::PostingLocks& locks, const std::function<void(const Pokladna&)>& onDocument = {});

/// A pair read whole and checked: one desk and one period, values that fit our fields, and the journal lines of each
/// document balanced.
struct CashPair {
    QString documentFile, lineFile;
    /// Without `NAZ2PO`: names in code page 852, and periods that may be YYMM.
    bool older = false;
    /// In file order, periods made whole.
    std::vector<Pokladna> documents;
    /// The record of each of `documents` in the documents file.
    std::vector<qint64> documentRecords;
    std::vector<Hlaknif> lines;
    /// The record of each of `lines` in the line file, for a refusal to name.
    std::vector<qint64> lineRecords;

    QString desk() const { return documents.front().oznpo; }
    Period period() const { return documents.front().obdpo; }
    /// The journal lines that the file holds for one of its documents, in file order: those that name its ID, and
    /// those without an ID of its type, desk, row and line.
    std::vector<Hlaknif> linesOf(const Pokladna& document) const;
    /// The same lines as places in `lines`.
    std::vector<std::size_t> lineIndicesOf(const Pokladna& document) const;

    /// Where `lines` holds the lines of each ID, and of each place of lines without one; made as the pair is read, so
    /// that a document finds its lines without a search through them all.
    QHash<QString, std::vector<std::size_t>> linesById;
    std::map<std::tuple<QString, QString, qint64, int>, std::vector<std::size_t>> linesByPlace;
};

/// A largest file: far more documents than a desk has in a month.
inline constexpr qint64 largestCashFile = 32 << 20;

/// Reads both files whole. Refuses, naming the file and the record, what cannot be read, a value too wide for our
/// field, a documents file without documents or of more than one desk or period, documents whose lines do not
/// balance, and a posted document with an amount whose lines the lines file lacks, such as one of an earlier export.
CashPair readCashPair(const QString& documentFile, const QString& lineFile);

/// Refuses a pair whose month (YYMM, whatever the century) is not the company's cash period, or that its desk has
/// closed already.
void requireCashPeriod(Books& books, const CashPair& pair);

/// Refuses a pair whose documents are kept in another currency than the desk that would take them. A desk that the
/// register lacks is refused by the store.
void requireDeskCurrency(Books& books, const CashPair& pair);

/// Whether the desk holds documents of the month that the pair brings (same YYMM, whatever the century).
bool deskHoldsMonth(Books& books, const CashPair& pair);

/// What a document taken from a pair keeps in `TIP` of where it came from: "PO_P1_1203 " and the sender's ID, or,
/// where the file gives none, its direction, row and line ("PO_P1_1203 V 15 0"). So the year transfer tells the month
/// taken into both years from the documents typed alike in each.
QString sourceOf(const CashPair& pair, const Pokladna& sent);

/// Stores the documents of the pair that the desk does not yet hold (by period, direction, row and line, or by the
/// source that a document taken before keeps in `TIP`, whatever the user corrected on it since), in one
/// transaction that checks the cash period and the desk's currency again: a posted one with its journal lines, an open
/// one for its whole amount, a split header with the remainder that the file gives it. Each document that is not a line
/// of a split one sets the desk's balance and counter after it. Gives the number of documents stored.
int storeCashPair(Books& books, const CashPair& pair, const posting::PostingLocks& locks);

/// The documents files of a folder, "PO*.DBF" in any letter case, in the order of their names.
std::vector<ExchangeFile> documentFilesIn(const QString& folder);

/// Keeps a read pair as ".BAK" in place of ".DBF", both files or neither: the copies replace earlier ones, and the
/// files go only once both copies are there.
void keepAsBackup(const QString& documentFile, const QString& lineFile);

} // namespace obrix::cash
