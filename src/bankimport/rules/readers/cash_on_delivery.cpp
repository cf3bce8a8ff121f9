/*
 * Reads two forms of cash-on-delivery list into one shape: a header row, a row for each parcel,
 * and one closing row that takes the sum out again. Format 13 splits lines at ";" and treats the
 * first line as the header, while other formats use fixed columns and the leading digit "1" or
 * "2". Each header sets the date and number that later parcels and the closing row carry, so the
 * order of lines matters.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

namespace {

constexpr int Ppl = 13;

/// The field of a line split at ";", counted from 1. A field after the first counts only when the ";" that closes it
/// is there: "4001;12,00" has no amount. Found by its separators, so that a line of a great many does not split whole.
QByteArray fieldOf(const QByteArray& line, int number)
{
    // For field 2 of "4001;12,00;" the start moves to 5, the closing ";" is found at 10, and
    // "12,00" comes back.
    qsizetype start = 0;
    for (int i = 1; i < number; ++i) {
        start = line.indexOf(';', start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = line.indexOf(';', start);
    if (end < 0)
        return number == 1 ? line : QByteArray();
    return line.mid(start, end - start);
}

} // namespace

std::vector<ReaderRow> cashOnDelivery(const StatementFile& file, int format)
{
    const bool ppl = format == Ppl;
    ReaderRow own;
    // Both forms share the same account number and bank, so the prefix, 0 or 1, is what tells
    // their rows apart.
    own.kl_predc = ppl ? 0 : 1;
    own.kl_nucet = 999999;
    own.kl_banka = 9999;
    own.kl_nazev = ppl ? "IMPORT Z PPL" : "ČESKÁ POŠTA - DOBÍRKY";

    std::vector<ReaderRow> rows;
    Decimal total;
    QString dateText;
    int number = 0;
    QDate date;
    const auto header = [&](const QByteArray& text) {
        dateText = textOf(text, 10);
        date = dottedDate(dateText);
        // The list carries no number that is read here, so the day of the year serves: 1 February
        // gives 32.
        number = date.isValid() ? date.dayOfYear() : 0;
        ReaderRow row = own;
        row.hlavicka = true;
        row.d_vypisu = date;
        row.c_vypisu = number;
        rows.push_back(row);
    };
    const int count = int(file.lines().size());
    for (int index = 0; index < count; ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        ReaderRow parcel = own;
        if (ppl && index == 0) {
            // The loop body is empty because the search runs in the condition. It ends at the
            // sixth ";", or at -1 when the line has fewer.
            const qsizetype sixth = [&] {
                qsizetype at = -1;
                for (int i = 0; i < 6 && (at = line.indexOf(';', at + 1)) >= 0; ++i) {
                }
                return at;
            }();
            // The position counts from 0, so sixth + 1 bytes reach the separator and ten more hold
            // the date: a ";" at 40 needs 51 bytes.
            if (sixth >= 0)
                file.requireWhole(n, int(sixth) + 11);
            else if (!file.endsWithBreak() && count == 1)
                file.refuse("končí uprostřed záznamu", n);
            header(sixth >= 0 ? line.mid(sixth + 1, 10) : QByteArray("00.00.0000"));
            continue;
        }
        if (ppl) {
            // Field 4 is the last one read and counts only when closed, hence four separators.
            if (file.mayBeCut(n) && line.count(';') < 4)
                file.refuse("končí uprostřed záznamu", n);
            parcel.castka = amountText(file, n, fieldOf(line, 2), "částka");
            parcel.vs = separatedNumber(file, n, fieldOf(line, 4).trimmed(), 10, "variabilní symbol");
            parcel.text1 = textOf("Bal.:" + fieldOf(line, 1));
        } else if (line.startsWith('1')) {
            file.requireWhole(n, 11);
            header(bytesAt(line, 2, 10));
            continue;
        } else if (line.startsWith('2')) {
            file.requireWhole(n, 51);
            parcel.castka = amountText(file, n, bytesAt(line, 31, 11), "částka");
            parcel.vs = fixedNumber(file, n, bytesAt(line, 42, 10), 10, "variabilní symbol");
            parcel.text1 = textOf(bytesAt(line, 2, 19));
        } else {
            continue;
        }
        // Kept to the haléř, as the bank book keeps it, so that the closing item takes out exactly what was paid in.
        parcel.castka = parcel.castka.round(2);
        parcel.d_vypisu = date;
        parcel.c_vypisu = number;
        parcel.ks = 8;
        // The total runs negative: parcels of 100.00 and 250.50 leave -350.50, and the file's rows
        // then add up to zero.
        total -= parcel.castka;
        rows.push_back(parcel);
    }
    // A file with no lines gives no rows. Any other gets the closing row, even when no parcel was
    // found.
    if (count == 0)
        return rows;
    ReaderRow closing = own;
    closing.d_vypisu = date;
    closing.c_vypisu = number;
    closing.castka = total;
    closing.vs = 9;
    closing.ks = 8;
    closing.text1 = ("Celkem " + dateText).left(30);
    rows.push_back(closing);
    return rows;
}

} // namespace obrix::bankimport::readers
