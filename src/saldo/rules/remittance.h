#pragma once

#include "posting/rules/allocation.h"
#include "posting/rules/posting_locks.h"
#include "saldo/rules/remittance.table.h"

#include <set>

namespace obrix::saldo {

/// The kinds of retail chains' files of settled invoices.
enum class RemittanceKind { AholdPayment, AholdOffset, TescoPayment, VukPayment };

/// What a file holds: its lines, and the pairing mark that a TESCO file proposes; and the file, as it is known once
/// its lines have been written off: by its bytes, and by its lines whatever ends them.
struct Remittance {
    std::vector<RemittanceLine> lines;
    QString pairingMark;
    QString source, fingerprint, linesFingerprint;
    /// The file as read.
    QByteArray bytes;
};

/// Reads a whole file of that kind, in code page 1250. Refuses one that is too large, is not text, is empty, lacks its
/// header or states an amount that does not fit, with the file's name and the line. Lines that are not data are
/// skipped.
Remittance readRemittance(RemittanceKind kind, const QString& path);
/// The same for the bytes of the file named `name`.
Remittance parseRemittance(RemittanceKind kind, QByteArrayView bytes, const QString& name);
/// Refuses a file whose lines were written off before, under whatever name: it would take the same payments twice.
void refuseWrittenOffBefore(Books& books, const Remittance& file);
/// The lines of a file that were written off before, each known on its own, and the day when the first of them was.
struct WrittenOffBefore {
    int lines = 0;
    QDate date;
    std::set<QString> fingerprints;
};
/// Lists written off before their lines were recorded one by one are known by their bytes alone, with which a list
/// that grew from one by lines behind them begins. Gives the line of the file up to which those bytes reach, the day
/// when they were written off and the lines up to there that are not recorded on their own, for passWrittenOff().
/// Refuses a file that holds nothing else. `taken` holds the fingerprints recorded, as posting::takenFingerprints()
/// gives them.
WrittenOffBefore grownFrom(Books& books, const Remittance& file, const std::set<QString>& taken);
/// The lines of a file that were written off before, as when a chain sends its list again with lines added. Refuses a
/// file all of whose lines were.
WrittenOffBefore writtenOffBefore(Books& books, const Remittance& file, const std::set<QString>& taken);
/// Leaves out those lines, so that only the new ones are written off; or, where `leaveOut` is false because the user
/// knows them for new payments of the same content, keeps them as lines that no record stands for.
void passWrittenOff(Remittance& file, const WrittenOffBefore& before, bool leaveOut);

/// Finds the invoice of each line by its variable symbol: an unsettled one of the line's side, else a settled one of
/// that side, else one of the other side, each the first in the order of symbols and records.
void matchInvoices(Books& books, std::vector<RemittanceLine>& lines);

/// The sums and counts of the confirmation.
struct RemittanceTotals {
    Decimal receivables, payables;
    int found = 0, overpaid = 0, notFound = 0;

    Decimal difference() const { return receivables - payables; }
};
RemittanceTotals totalsOf(const std::vector<RemittanceLine>& lines);
/// Whether the invoice's remainder is not what the line takes off it.
bool differs(const RemittanceLine& line);

/// Where the amounts settled and the discounts go, and the pairing mark of the lines.
struct RemittanceAccounts {
    posting::Allocation settlement, discount;
    QString mark;
};

/// Refuses an account or centre that cannot be posted to; that of discounts only when a line has one.
void checkRemittanceAccounts(Books& books, const RemittanceAccounts& accounts,
                             const std::vector<RemittanceLine>& lines);

/// Writes off every matched line of the file, each from the remainder that the one before left, in one transaction,
/// and records the file and each line written off. Gives the number of invoices written off. Writes nothing when an
/// invoice's remainder is no longer the one it was matched with, when the file or one of those lines was written off
/// before, or when the accounts cannot be posted to as the chart and the centres stand now.
int writeOffRemittance(Books& books, const Remittance& file, const RemittanceAccounts& accounts,
                       const posting::PostingLocks& locks);

/// The name that a file takes once it has been written off: ".BAK" in place of what follows its last dot.
QString backupName(const QString& path);

} // namespace obrix::saldo
