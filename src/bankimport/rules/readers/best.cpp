/*
 * Reads a fixed-width statement line by line, with the first two bytes choosing the layout: "51"
 * is a statement header, "52" an item, and a "TO" line ends the reading. Lines of other types give
 * no row. The statement number and date live outside the loop, so an item takes them from the last
 * header above it; with no header yet it gets number 0 and a null date. Rows keep the order of the
 * lines.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

std::vector<ReaderRow> best(const StatementFile& file)
{
    std::vector<ReaderRow> rows;
    int number = 0;
    QDate date;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        const QByteArray type = line.left(2);
        if (type == "TO")
            break;
        const auto whole = [&](int from, int width, const QString& field) {
            return fixedNumber(file, n, bytesAt(line, from, width), width, field);
        };
        ReaderRow row;
        row.kl_banka = 100;
        if (type == "51") {
            // The last field read starts at byte 107 and is 30 wide, so it ends at byte 136. For
            // an item the same sum is 240 + 20 - 1 = 259.
            file.requireWhole(n, 136);
            row.hlavicka = true;
            row.kl_predc = whole(3, 6, "předčíslí účtu");
            row.kl_nucet = whole(9, 10, "číslo účtu");
            date = rrrrmmdd(QString::fromLatin1(bytesAt(line, 19, 8)));
            number = int(whole(27, 3, "číslo výpisu"));
            row.pocatek = fixedHundredths(file, n, bytesAt(line, 43, 15), 15, "počáteční zůstatek");
            // The sign has its own byte, right after the fifteen digits at 43 to 57. Only "-"
            // turns the amount.
            if (bytesAt(line, 58, 1) == "-")
                row.pocatek = -row.pocatek;
            row.konec = fixedHundredths(file, n, bytesAt(line, 59, 15), 15, "konečný zůstatek");
            if (bytesAt(line, 74, 1) == "-")
                row.konec = -row.konec;
            row.kl_nazev = textOf(bytesAt(line, 107, 30));
        } else if (type == "52") {
            file.requireWhole(n, 259);
            row.kl_predc = whole(8, 6, "předčíslí účtu");
            row.kl_nucet = whole(14, 10, "číslo účtu");
            row.ps_predc = whole(24, 6, "předčíslí protiúčtu");
            row.ps_nucet = whole(30, 10, "číslo protiúčtu");
            row.ps_banka = int(whole(43, 4, "kód banky"));
            row.ps_ucet = ucet(row.ps_predc, row.ps_nucet, row.ps_banka);
            const QByteArray code = bytesAt(line, 47, 1);
            // The field has room for thirteen whole digits, the bank book for twelve, as the amounts of the other
            // formats.
            const Decimal amount = fixedHundredths(file, n, bytesAt(line, 51, 15), 14, "částka");
            // Codes 0 and 3 turn the sign, and an unknown code gives an empty amount without
            // refusing the file. So 150.00 with code 3 becomes -150.00 and is marked as storno.
            row.castka = code == "1" || code == "2" ? amount : code == "0" || code == "3" ? -amount : Decimal();
            row.storno = code == "2" || code == "3";
            row.mena = textOf(bytesAt(line, 48, 3), 3);
            row.vs = whole(118, 10, "variabilní symbol");
            row.ks = int(whole(144, 4, "konstantní symbol"));
            row.ss = whole(158, 10, "specifický symbol");
            row.text1 = textOf(bytesAt(line, 210, 20));
            row.text2 = textOf(bytesAt(line, 240, 20));
        } else {
            continue;
        }
        row.kl_ucet = ucet(row.kl_predc, row.kl_nucet, 100);
        row.c_vypisu = number;
        row.d_vypisu = date;
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers
