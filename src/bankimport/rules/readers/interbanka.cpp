/*
 * Makes one row of each statement line by cutting fields at fixed columns, counted from 1. A row
 * carries its own account, statement number and date, so no state passes from line to line and no
 * line is filtered by account.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

std::vector<ReaderRow> interbanka(const StatementFile& file)
{
    std::vector<ReaderRow> rows;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray& line = file.lines()[index];
        const int n = index + 1;
        // The last field read, text2, takes 35 columns from 392 and so ends at 426.
        file.requireWhole(n, 426);
        const auto whole = [&](int from, int width, const QString& field) {
            return fixedNumber(file, n, bytesAt(line, from, width), width, field);
        };
        ReaderRow row;
        row.kl_banka = int(whole(1, 4, "kód banky"));
        row.kl_predc = whole(26, 6, "předčíslí účtu");
        row.kl_nucet = whole(33, 10, "číslo účtu");
        row.kl_ucet = ucet(row.kl_predc, row.kl_nucet, row.kl_banka);
        row.mena = textOf(bytesAt(line, 43, 3), 3);
        // Only the last three of the five digits are kept: 12345 becomes 345.
        row.c_vypisu = int(whole(50, 5, "číslo výpisu") % 1000);
        row.castka = amountText(file, n, bytesAt(line, 159, 19), "částka");
        // The mark stands right after the 19 columns of the amount, 159 to 177.
        if (bytesAt(line, 178, 1) == "D")
            row.castka = -row.castka;
        row.d_vypisu = rrrrmmdd(QString::fromLatin1(bytesAt(line, 227, 8)));
        row.ps_predc = whole(262, 6, "předčíslí protiúčtu");
        row.ps_nucet = whole(268, 10, "číslo protiúčtu");
        row.ps_banka = int(whole(309, 4, "kód banky protiúčtu"));
        row.ps_ucet = ucet(row.ps_predc, row.ps_nucet, row.ps_banka);
        row.text1 = textOf(bytesAt(line, 317, 35));
        row.ks = int(whole(358, 4, "konstantní symbol"));
        row.vs = whole(362, 10, "variabilní symbol");
        row.ss = whole(372, 10, "specifický symbol");
        row.text2 = textOf(bytesAt(line, 392, 35));
        rows.push_back(row);
    }
    return rows;
}

} // namespace obrix::bankimport::readers
