/*
 * Turns comma-separated lines into reader rows, with the first field naming the record: "01" a
 * header, "02" an item, "03" a footer. A header takes its closing balance from the next footer,
 * found through a table built before the main loop, and footers give no row of their own. Number,
 * date and currency stay set from one header to the next, and items copy them.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

namespace {

constexpr int fieldCount = 50;

/// `txt`: fields between commas, blanks kept; a field that opens with a quote runs to the next quote, and a quote
/// right after it opens the next field. Gives the fields that the line has, at most 50.
QList<QByteArray> splitFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    qsizetype at = 0;
    while (fields.size() < fieldCount) {
        if (at < line.size() && line[at] == '"') {
            // An unclosed quote runs to the end of the line. The position then lands one past the
            // end, which is why the later test is >= and not ==.
            qsizetype close = line.indexOf('"', at + 1);
            if (close < 0)
                close = line.size();
            fields.push_back(line.mid(at + 1, close - at - 1));
            at = close + 1;
            // Text between a closing quote and the next comma is dropped: "ab"x,c gives ab and c.
            if (at < line.size() && line[at] != ',' && line[at] != '"') {
                const qsizetype comma = line.indexOf(',', at);
                at = comma < 0 ? line.size() : comma;
            }
        } else {
            const qsizetype comma = line.indexOf(',', at);
            const qsizetype end = comma < 0 ? line.size() : comma;
            fields.push_back(line.mid(at, end - at));
            at = end;
        }
        if (at >= line.size())
            break;
        if (line[at] == ',') {
            ++at;
            if (at == line.size()) {
                fields.push_back({});
                break;
            }
        }
    }
    return fields;
}

QList<QByteArray> fieldsOf(const QByteArray& line)
{
    QList<QByteArray> fields = splitFields(line);
    // Padding to 50 lets callers index any field, but it hides how many the line really had.
    fields.resize(fieldCount);
    return fields;
}

// Counts before any padding, so that a line cut short can be told from one with empty fields.
int fieldsRead(const QByteArray& line)
{
    return int(splitFields(line).size());
}

} // namespace

std::vector<ReaderRow> citiDirect(const StatementFile& file)
{
    std::vector<ReaderRow> rows;
    int number = 0;
    QDate date;
    QString currency;
    const int count = int(file.lines().size());
    // For each line, the first footer at or after it, found in one pass from the end: a header's own search would
    // read the rest of the file again for every header.
    std::vector<int> footers(count + 1, count);
    // The extra entry at the end holds count, meaning no footer. With footers at 3 and 6 of eight
    // lines, entries 0 to 3 hold 3, 4 to 6 hold 6, and 7 holds 8.
    for (int index = count - 1; index >= 0; --index)
        footers[index] = file.lines()[index].startsWith("03") ? index : footers[index + 1];
    for (int index = 0; index < count; ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        const QList<QByteArray> fields = fieldsOf(line);
        const auto whole = [&](const QByteArray& field, int digits, const QString& name) {
            return wholeNumber(file, n, field, digits, name);
        };
        // Only the last line can be cut, and only when no line break closes it. A header is read
        // up to fields[7] and an item up to fields[24], so they need 8 and 25 fields.
        const bool last = !file.endsWithBreak() && n == count;
        ReaderRow row;
        if (fields[0] == "01") {
            if (last && fieldsRead(line) < 8)
                file.refuse("končí uprostřed záznamu", n);
            row.hlavicka = true;
            row.kl_nucet = whole(fields[1], 10, "číslo účtu");
            row.kl_nazev = textOf(fields[2]);
            const QString day = QString::fromLatin1(fields[3]);
            // The parts are taken by position, at 6, 3 and 0, so the characters between them are
            // not checked.
            date = dateOf(QStringView(day).mid(6, 2), QStringView(day).mid(3, 2), QStringView(day).mid(0, 2), 2000);
            // A number past three digits is taken by its last three when the file is staged.
            number = int(whole(fields[4], 5, "číslo výpisu"));
            row.pocatek = amountText(file, n, fields[5], "počáteční zůstatek");
            if (fields[6].trimmed() == "-")
                row.pocatek = -row.pocatek;
            // Crowns are kept as an empty currency, here and in the items below, whatever the case
            // of the letters.
            currency = textOf(fields[7], 3).toUpper();
            if (currency == "CZK")
                currency.clear();
            row.menauctu = currency;
            // Without a footer the closing balance keeps its default. Errors in the balance name
            // the footer's line, not the header's.
            if (const int next = footers[index]; next < count) {
                const QList<QByteArray> footer = fieldsOf(file.lines()[next]);
                row.konec = amountText(file, next + 1, footer[2], "konečný zůstatek");
                if (footer[3].trimmed() == "-")
                    row.konec = -row.konec;
            }
        } else if (fields[0] == "02") {
            if (last && fieldsRead(line) < 25)
                file.refuse("končí uprostřed záznamu", n);
            row.kl_nucet = whole(fields[3], 10, "číslo účtu");
            // One number holds prefix and base, with the base in the last ten digits:
            // 0000190123456789 gives 19 and 123456789.
            const qint64 counter = whole(fields[4], 16, "číslo protiúčtu");
            row.ps_predc = counter / 10'000'000'000;
            row.ps_nucet = counter % 10'000'000'000;
            row.ps_banka = int(whole(fields[5].left(4), 4, "kód banky"));
            // Leading zeros are lost in the numbers, so the bank code is padded back to four
            // digits: 19, 123456789 and 800 give "19-123456789/0800".
            row.ps_ucet = (row.ps_predc != 0 ? QString::number(row.ps_predc) + u'-' : QString()) +
                          QString::number(row.ps_nucet) + u'/' + QString::number(row.ps_banka).rightJustified(4, u'0');
            row.text1 = textOf(fields[2]);
            row.text2 = textOf(fields[24]);
            row.castka = amountText(file, n, fields[7], "částka");
            // Codes 01 and 04 turn the sign; with any other code the amount stays as written.
            if (fields[14].trimmed() == "01" || fields[14].trimmed() == "04")
                row.castka = -row.castka;
            row.vs = separatedNumber(file, n, fields[21], 10, "variabilní symbol");
            row.ks = int(separatedNumber(file, n, fields[22], 4, "konstantní symbol"));
            row.ss = separatedNumber(file, n, fields[23], 10, "specifický symbol");
            row.mena = currency;
        } else {
            continue;
        }
        // Set after the branches, so a header row carries its own number and date, not those of
        // the statement before.
        row.c_vypisu = number;
        row.d_vypisu = date;
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers
