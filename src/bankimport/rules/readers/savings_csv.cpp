/*
 * Reads quoted fields line by line in two phases. Up to the line labelled "Datum splatnosti",
 * labels fill the header with the account and balances; after it, each line is an item, apart from
 * refused collections. Each item row starts as a copy of the header, so the labelled block must
 * come first. The header row itself is put in place last, and a file without that label yields
 * nothing but the header.
 */
#include "bankimport/rules/readers/readers.h"

#include "framework/formats/code_page.h"

namespace obrix::bankimport::readers {

namespace {

/// The fields that the reader reads of a line.
constexpr int fieldCount = 12;

/// `csv`: only quoted fields count; a field runs from a quote to the next. Gives the first twelve at most, so that a
/// line of a great many quotes is not split whole.
QList<QByteArray> quotedFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    // Text outside quotes is not counted, so in "a",5,"b" the b is field 2. A doubled quote is no
    // escape but closes one field and opens the next. A quote left open ends the search, and its
    // text is dropped.
    for (qsizetype open = line.indexOf('"'); open >= 0 && fields.size() < fieldCount;) {
        const qsizetype close = line.indexOf('"', open + 1);
        if (close < 0)
            break;
        fields.push_back(line.mid(open + 1, close - open - 1));
        open = line.indexOf('"', close + 1);
    }
    return fields;
}

QByteArray fieldOf(const QList<QByteArray>& fields, int number)
{
    // Fields are numbered from 1, and one the line lacks reads as empty.
    return number <= fields.size() ? fields[number - 1] : QByteArray();
}

QString label(const QByteArray& field)
{
    return formats::decode(field).trimmed();
}

} // namespace

AccountParts accountParts(const StatementFile& file, int line, const QByteArray& text)
{
    AccountParts parts;
    QByteArray rest = text.trimmed();
    // The bank is cut off first, so a hyphen is looked for only before the slash.
    // "19-1234567890/0800" gives prefix 19, number 1234567890 and bank 800.
    if (const qsizetype slash = rest.indexOf('/'); slash >= 0) {
        parts.bank = int(wholeNumber(file, line, rest.mid(slash + 1, 4), 4, "kód banky"));
        rest.truncate(slash);
    }
    if (const qsizetype dash = rest.indexOf('-'); dash >= 0) {
        parts.prefix = wholeNumber(file, line, rest.left(dash), 6, "předčíslí účtu");
        parts.number = wholeNumber(file, line, rest.mid(dash + 1, 10), 10, "číslo účtu");
    } else {
        parts.number = wholeNumber(file, line, rest.left(10), 10, "číslo účtu");
    }
    return parts;
}

std::vector<ReaderRow> savingsCsv(const StatementFile& file, QStringList& messages)
{
    if (file.lines().empty())
        return {};
    ReaderRow header;
    header.hlavicka = true;
    // This first row only holds the place; the header is still being filled while items are added
    // behind it.
    std::vector<ReaderRow> rows{header};
    bool items = false;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const int n = index + 1;
        const QList<QByteArray> fields = quotedFields(file.lines()[index]);
        if (fields.isEmpty())
            continue;
        if (!items) {
            const QString name = label(fields[0]);
            const QByteArray value = fieldOf(fields, 2);
            if (name == "Číslo účtu") {
                const AccountParts own = accountParts(file, n, value);
                header.kl_ucet = textOf(value, 23);
                header.kl_predc = own.prefix;
                header.kl_nucet = own.number;
                header.kl_banka = own.bank;
            } else if (name == "Počáteční zůstatek") {
                header.pocatek = amountText(file, n, value, "počáteční zůstatek");
            } else if (name == "Konečný zůstatek") {
                header.konec = amountText(file, n, value, "konečný zůstatek");
            } else if (name == "Název účtu") {
                header.kl_nazev = textOf(value);
            } else if (name == "Datum splatnosti") {
                // The message shows the balances read so far, so one labelled below this line
                // would appear as it was initialised.
                messages << "Počáteční stav: " + header.pocatek.toString(2) + " Kč\n" +
                                "Konečný stav: " + header.konec.toString(2) + " Kč\n";
                items = true;
            }
            continue;
        }
        if (label(fieldOf(fields, 2)) == "Odmítnutí inkasa")
            continue;
        // quotedFields stops at twelve, so fewer on a last line without its break means that a
        // field the reader needs was not closed.
        if (!file.endsWithBreak() && n == int(file.lines().size()) && fields.size() < fieldCount)
            file.refuse("končí uprostřed záznamu", n);
        ReaderRow row = header;
        row.hlavicka = false;
        // The balances belong to the header row alone; the account data copied from it stays.
        row.pocatek = row.konec = Decimal();
        row.d_vypisu = rrrrmmdd(label(fieldOf(fields, 1)));
        // The statement number is the month of the item's date, so items of one file can carry
        // different numbers.
        row.c_vypisu = row.d_vypisu.isValid() ? row.d_vypisu.month() : 0;
        const AccountParts counter = accountParts(file, n, fieldOf(fields, 3));
        row.ps_ucet = textOf(fieldOf(fields, 3), 23);
        row.ps_predc = counter.prefix;
        row.ps_nucet = counter.number;
        row.ps_banka = counter.bank;
        row.castka = amountText(file, n, fieldOf(fields, 4), "částka");
        row.mena = textOf(fieldOf(fields, 5), 3);
        row.text2 = textOf(fieldOf(fields, 7));
        if (row.text2.isEmpty())
            row.text2 = textOf(fieldOf(fields, 2));
        row.text1 = textOf(fieldOf(fields, 8));
        row.vs = separatedNumber(file, n, fieldOf(fields, 9), 10, "variabilní symbol");
        row.ks = int(separatedNumber(file, n, fieldOf(fields, 11), 4, "konstantní symbol"));
        row.ss = separatedNumber(file, n, fieldOf(fields, 12), 10, "specifický symbol");
        rows.push_back(row);
    }
    // Only now does the header go into its row, with all that the labelled lines gave.
    rows.front() = header;
    return rows;
}

} // namespace obrix::bankimport::readers
