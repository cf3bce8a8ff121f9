#pragma once

#include "bankimport/rules/parsing.h"
#include "framework/values/progress.h"

// The class readers: each turns the lines of a statement file into reader rows, in file order, and refuses a file
// it cannot take whole.
namespace obrix::bankimport::readers {

/// Formats 1 (`kb_km`, the KB account form) and 2 (`csob_abo`).
std::vector<ReaderRow> gpc(const StatementFile& file, int format);

/// Format 7 (`kb_best`): turnover and transaction records up to the file trailer.
std::vector<ReaderRow> best(const StatementFile& file);
/// Format 9 (`gem_intb`): every line an item with its own account, statement and date.
std::vector<ReaderRow> interbanka(const StatementFile& file);

/// Format 11 (`cb_dsk`): CitiDirect statements with their closing balances from the footer records.
std::vector<ReaderRow> citiDirect(const StatementFile& file);

/// Format 10 (`cs_csv`): quoted fields, a labelled header block, then the items. The balance box it would show is
/// added to `messages`.
std::vector<ReaderRow> savingsCsv(const StatementFile& file, QStringList& messages);
/// Format 12 (`csob_xml1`): the statement's elements cut out of the file's text; a file that is not well-formed XML, or
/// of more than `mostItems` items, is refused. `progress` hears of each item as it is cut, counted from 1.
std::vector<ReaderRow> csobXml(const StatementFile& file, std::size_t mostItems = mostStatementLines,
                               const Progress& progress = {});

struct AccountParts {
    qint64 prefix = 0, number = 0;
    int bank = 0;
};
/// `ucet_tx`: "prefix-number/bank", each part optional.
AccountParts accountParts(const StatementFile& file, int line, const QByteArray& text);

/// `kb_xls`, which no format offers: Komerční banka's statement saved as a workbook of Excel 2 to 2003, its first
/// sheet cut into statements by date. The first statement's number and opening balance are given.
std::vector<ReaderRow> workbook(const QString& path, int firstStatement, const Decimal& openingBalance);

/// Formats 13 (`ppl_txt`) and 15 (`cposta_txt`): the parcels paid on delivery as receipts of a fictitious account,
/// and a closing item that takes their total out again.
std::vector<ReaderRow> cashOnDelivery(const StatementFile& file, int format);

} // namespace obrix::bankimport::readers

#include "bankimport/rules/staging.h"

namespace obrix::bankimport::readers {

/// Formats 6 (`vstbmc`), 14 (`vstbvb`) and 16 (`vstbober`): the MT940 variants, staged items of the firm's accounts.
/// A foreign-currency statement asks its rate once, at its opening balance.
std::vector<Platbyd> mt940(const StatementFile& file, int format, const BankSetting& setting,
                           const RateQuestion& askRate);

/// Format 4 (`gem_rf`): one line an item, with a separated tail; names of partners fill empty texts.
std::vector<ReaderRow> raiffeisen(const StatementFile& file, const std::vector<Afm>& partners);

/// Format 3 (`vstbcs`): one item a line, of the firm's accounts; the typed number before the file's.
std::vector<Platbyd> homeBanking(const StatementFile& file, const BankSetting& setting, int typedNumber);
/// Format 5 (`vstbcb`): Citibank's statements, numbered by the day of the year.
Staging citibank(const StatementFile& file, const BankSetting& setting);
/// Format 8 (`vstbziba`): items with their currencies at the rates of the currency list; a currency the list lacks
/// adds its message.
Staging rsa(const StatementFile& file, const BankSetting& setting, int typedNumber, QStringList& messages);

/// The fields that every reader module gives an item of the account: its analytic account, centre and code.
Platbyd itemOf(const Uctyb& account);
/// The first of the firm's accounts, in code order, of these three parts; none when no account has them.
const Uctyb* accountOf(const BankSetting& setting, qint64 prefix, qint64 middle, qint64 last);

} // namespace obrix::bankimport::readers
