/*
 * Turns the first sheet of a workbook into reader rows, with a header row put in before the
 * payment whenever the date moves forward. Each cell is brought to text first, and the helpers
 * take account numbers and symbols out of that text. A running balance starts at the given opening
 * balance and passes through the payments in sheet order, so each header's balances depend on that
 * order. A refusal ends the whole read and no rows come back.
 */
#include "bankimport/rules/readers/readers.h"

#include "framework/formats/xls_reader.h"
#include "framework/store/scratch_folder.h"
#include "framework/values/errors.h"

#include <QDateTime>
#include <QFileInfo>

namespace obrix::bankimport::readers {

namespace {

// Columns up to 48 are read below without a check of the row's width, so the column count must not
// fall under that.
constexpr int rowLimit = 3000, columnCount = 60;

/// A cell as the statement reads it: numbers of column 1 and row 1 whole, others with four decimals.
QString cellText(const QVariant& cell, int row, int column)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double value = cell.toDouble();
        // A number 308 in column 45 becomes "308.0000", which `wholeOf` cuts at the point; in
        // column 1 decimals would make `toLongLong` fail and the row would be skipped.
        return QString::number(value, 'f', row == 1 || column == 1 ? 0 : 4);
    }
    case QMetaType::QString:
        return cell.toString().trimmed();
    case QMetaType::QDate:
        return cell.toDate().toString("dd.MM.yyyy");
    case QMetaType::QDateTime:
        return cell.toDateTime().toString("dd.MM.yyyy hh:mm").left(10);
    default:
        return {};
    }
}

/// The whole part of a number's text taken modulo `modulus`, digit by digit, so that no length overflows.
qint64 wholeOf(const QString& text, qint64 modulus)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c == u'.' || c == u',')
            break;
        // Other characters are passed over. With modulus 10000, "1234567.0000" gives 4567, the
        // last four digits.
        if (c.isDigit() && c.unicode() < 128)
            value = (value * 10 + c.digitValue()) % modulus;
    }
    return value;
}

/// An account of sixteen digits, prefix first. A number loses its leading zeros in a sheet, and gains decimals outside
/// column 1, so only its whole part counts, filled to sixteen digits.
std::pair<qint64, qint64> accountOf(QString text)
{
    if (const qsizetype point = text.indexOf(u'.'); point >= 0)
        text.truncate(point);
    // 191234567890 is filled to "0000191234567890", which splits into prefix 19 and number
    // 1234567890.
    const QString digits = text.rightJustified(16, u'0');
    return {wholeOf(digits.left(6), 1'000'000), wholeOf(digits.mid(6, 10), 10'000'000'000)};
}

} // namespace

std::vector<ReaderRow> workbook(const QString& path, int firstStatement, const Decimal& openingBalance)
{
    if (QFileInfo(path).size() > statementLimit)
        throw Refusal("Soubor " + path + " nelze nahrát: je větší než 64 MB.", Refusal::Style::Stop);
    const ScratchFolder scratch;
    std::vector<std::vector<QVariant>> sheet;
    try {
        sheet = formats::readFirstSheet(path, rowLimit, columnCount, scratch.path());
    } catch (const FileError& error) {
        // The reader tells why: no workbook, a damaged one, or a copy that the full disk would not take.
        const QString named = "Soubor " + error.path() + ": ";
        // The error may already begin with the name of its file; that part is cut, as the refusal
        // names the file itself.
        const QString reason = error.text().startsWith(named) ? error.text().mid(named.size()) : error.text();
        throw Refusal("Soubor " + path + " nelze nahrát: " + reason, Refusal::Style::Stop);
    }
    std::vector<ReaderRow> rows;
    int number = firstStatement - 1;
    QDate last(2001, 1, 1);
    Decimal balance = openingBalance;
    for (int r = 0; r < int(sheet.size()); ++r) {
        const auto cell = [&](int column) { return cellText(sheet[r][column - 1], r + 1, column); };
        const QString first = cell(1);
        // The first row with an empty first column ends the statement, whatever follows it; a
        // caption or a zero there only skips its row.
        if (first.isEmpty())
            break;
        bool numeric = false;
        const qint64 own = first.toLongLong(&numeric);
        if (!numeric || own == 0)
            continue;
        ReaderRow item;
        std::tie(item.kl_predc, item.kl_nucet) = accountOf(first);
        item.kl_banka = 100;
        item.kl_ucet = ucet(item.kl_predc, item.kl_nucet, 100);
        const QDate date = dottedDate(cell(4));
        // Only a date later than all before it opens a statement and takes the next number. A row
        // with the same, an earlier or an unreadable date stays under the current number.
        if (date > last) {
            last = date;
            ++number;
            ReaderRow opening = item;
            opening.hlavicka = true;
            opening.kl_ucet.clear();
            opening.c_vypisu = number;
            opening.d_vypisu = date;
            // The closing balance is provisional: each payment that follows moves it until the
            // next header.
            opening.pocatek = opening.konec = balance;
            rows.push_back(opening);
        }
        bool fits = true;
        const Decimal amount = val(cell(7), &fits).round(2);
        if (!fits || amount.abs().toInteger() >= 1'000'000'000'000)
            throw Refusal("Soubor " + path + " nelze nahrát: číslo se nevejde do pole částka (řádek " +
                              QString::number(r + 1) + ").",
                          Refusal::Style::Stop);
        // Any text but this one, an empty cell included, turns the sign of the amount.
        item.castka = cell(9) == "příchozí" ? amount : -amount;
        item.mena = cell(10).left(3);
        item.ss = wholeOf(cell(25), 10'000'000'000);
        item.text1 = cell(27).left(30);
        item.text2 = cell(31).left(30);
        item.ks = int(wholeOf(cell(45), 10'000));
        item.vs = wholeOf(cell(46), 10'000'000'000);
        std::tie(item.ps_predc, item.ps_nucet) = accountOf(cell(47));
        item.ps_banka = int(wholeOf(cell(48), 10'000));
        item.ps_ucet = ucet(item.ps_predc, item.ps_nucet, item.ps_banka);
        item.c_vypisu = number;
        item.d_vypisu = date;
        item.pocatek = balance;
        balance += item.castka;
        rows.push_back(item);
        // The latest header closes at the balance so far. Opening at 1000, payments of +200 and
        // -50 on one day set its `konec` to 1200, then 1150, and the next header opens at 1150.
        for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
            if (at->hlavicka) {
                at->konec = balance;
                break;
            }
        }
    }
    return rows;
}

} // namespace obrix::bankimport::readers
