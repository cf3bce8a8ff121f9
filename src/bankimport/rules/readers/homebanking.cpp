/*
 * Cuts fixed columns out of each statement line and makes one staged item of each line whose
 * account is among the firm's. accountOf picks the account by its three number parts, itemOf
 * starts the item with that account's codes, and homeBanking fills in the rest. Lines of other
 * accounts add nothing.
 */
#include "bankimport/rules/readers/readers.h"

namespace obrix::bankimport::readers {

// The result points into setting.accounts, so it holds only while that vector lives unchanged.
const Uctyb* accountOf(const BankSetting& setting, qint64 prefix, qint64 middle, qint64 last)
{
    for (const Uctyb& account : setting.accounts) {
        if (account.ucetb1 == prefix && account.ucetb2 == middle && account.ucetb3 == last)
            return &account;
    }
    return nullptr;
}

/// What every reader module gives an item of the account.
Platbyd itemOf(const Uctyb& account)
{
    return {.anupl = account.uctuc, .strpl = account.struc, .banpl = account.druuc};
}

std::vector<Platbyd> homeBanking(const StatementFile& file, const BankSetting& setting, int typedNumber)
{
    constexpr int limit = 254;
    std::vector<Platbyd> items;
    for (int index = 0; index < int(file.lines().size()); ++index) {
        const QByteArray line = file.lines()[index].left(limit);
        const int n = index + 1;
        // Column 228 ends the last field read, the seven digits from 222.
        file.requireWhole(n, 228);
        const auto whole = [&](int from, int width, const QString& field) {
            return fixedNumber(file, n, bytesAt(line, from, width), width, field);
        };
        const Uctyb* account =
            accountOf(setting, whole(1, 6, "předčíslí účtu"), whole(7, 7, "číslo účtu"), whole(14, 3, "číslo účtu"));
        if (!account)
            continue;
        Platbyd item = itemOf(*account);
        // Column 65 between the two parts is skipped: "0000001234" and "50" make 1234.50.
        item.caspl = Decimal(whole(55, 10, "částka")) + Decimal::fromScaled(whole(66, 2, "částka"), 2);
        if (bytesAt(line, 192, 2) == "12")
            item.caspl = -item.caspl;
        item.datpl = ddmmrr(QString::fromLatin1(bytesAt(line, 84, 8)));
        const int bank = int(whole(92, 4, "kód banky"));
        const qint64 prefix = whole(96, 6, "předčíslí protiúčtu"), middle = whole(102, 7, "číslo protiúčtu"),
                     last = whole(109, 3, "číslo protiúčtu");
        // A counter account of zeros leaves uctpl unset; otherwise 1234567 and 890 join to
        // 1234567890.
        if (prefix != 0 || middle != 0 || last != 0)
            item.uctpl = ucet(prefix, middle * 1000 + last, bank);
        item.cispl = whole(112, 10, "variabilní symbol");
        item.konpl = int(whole(122, 10, "konstantní symbol") % 10000);
        item.spepl = whole(132, 10, "specifický symbol");
        const QString second = textOf(bytesAt(line, 142, 20), 20);
        item.adrpl = second.isEmpty() ? textOf(bytesAt(line, 18, 20), 20) : second;
        const int number = int(whole(222, 7, "číslo výpisu"));
        item.cvupl = typedNumber != 0 ? typedNumber : number;
        // Typed 5 against 7 in the file stages 5 and marks the item unnumbered; typed 7 would not.
        item.unnumbered = item.cvupl != number || number == 0;
        items.push_back(item);
    }
    return items;
}

} // namespace obrix::bankimport::readers
