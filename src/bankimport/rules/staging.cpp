/*
 * Turns reader rows into staged items and statement headers for the accounts in the bank setting.
 * Each row is matched to an account by prefix and number, and rows that match none are dropped,
 * headers included. Headers are gathered in file order and sorted once at the end, because the
 * lookup of an item's header bisects them.
 */
#include "bankimport/rules/staging.h"

#include <map>
#include <set>

namespace obrix::bankimport {

namespace {

/// The order of the headers: account code, then date.
std::pair<QString, QDate> keyOf(const StatementHeader& header)
{
    // Trimmed, so that a code padded with spaces equals the bare one in both the sorting and the
    // lookup.
    return {header.druuc.trimmed(), header.datuc};
}

bool inOrder(const StatementHeader& a, const StatementHeader& b)
{
    return keyOf(a) < keyOf(b);
}

const Uctyb* ownAccount(const BankSetting& setting, const ReaderRow& row)
{
    for (const Uctyb& account : setting.accounts) {
        // The number is kept in two parts: 1234567 and 890 make 1234567890. Ten digits can exceed
        // 32 bits, hence the wider type.
        if (account.ucetb1 == row.kl_predc && qint64(account.ucetb2) * 1000 + account.ucetb3 == row.kl_nucet)
            return &account;
    }
    return nullptr;
}

} // namespace

const StatementHeader* Staging::headerOf(const StagedItem& item) const
{
    const StatementHeader wanted{.datuc = item.datpl, .druuc = item.banpl};
    // Finds the end of the equal headers and steps back to the last of them. With headers of the
    // 3rd, 5th and 5th, an item of the 5th gets the second of that day, and one of the 4th gets
    // none. The headers must be sorted, and the pointer holds only until they change.
    const auto after = std::upper_bound(headers.begin(), headers.end(), wanted, inOrder);
    if (after == headers.begin() || inOrder(*std::prev(after), wanted))
        return nullptr;
    return &*std::prev(after);
}

void Staging::sortHeaders()
{
    std::ranges::stable_sort(headers, inOrder);
}

void stage(Staging& staging, const std::vector<ReaderRow>& rows, const BankSetting& setting, int typedNumber,
           const RateQuestion& askRate)
{
    std::map<std::pair<QString, QDate>, Decimal> rates;
    const auto rateOf = [&](const QString& code, QDate day) {
        // Upper case makes "eur" and "EUR" share one answer.
        const QString currency = code.toUpper();
        auto known = rates.find({currency, day});
        if (known != rates.end())
            return known->second;
        Decimal proposed = 1;
        for (const Meny& listed : setting.currencies) {
            // The last currency listed under the code wins; 1 is proposed when none is.
            if (listed.mena.trimmed().toUpper() == currency)
                proposed = listed.kurs;
        }
        return rates[{currency, day}] = askRate(currency, day, proposed);
    };
    // Starts with the headers already staged, so a further call adds no empty header for a day
    // they cover.
    std::set<std::pair<QString, QDate>> days;
    for (const StatementHeader& header : staging.headers)
        days.insert(keyOf(header));
    for (const ReaderRow& row : rows) {
        const Uctyb* account = ownAccount(setting, row);
        if (!account)
            continue;
        if (row.hlavicka) {
            staging.headers.push_back({.datuc = row.d_vypisu,
                                       .druuc = account->druuc,
                                       .nazuc = account->nazuc,
                                       .szustuc = row.pocatek,
                                       .nzustuc = row.konec});
            days.insert(keyOf(staging.headers.back()));
            continue;
        }
        // An item whose day has no header yet gets one without balances. Should the file's own
        // header come later, the stable sort leaves it behind this one, where `headerOf` finds it.
        if (days.insert({account->druuc.trimmed(), row.d_vypisu}).second)
            staging.headers.push_back({.datuc = row.d_vypisu, .druuc = account->druuc, .nazuc = account->nazuc});
        StagedItem item;
        const Dod& company = setting.company;
        item.obdpl = company.dobdjb && account->obdjb.number() != 0 ? account->obdjb : company.dobdb;
        // The file's number comes first, then the typed one, then the month: with neither number,
        // an item of 14 March goes to statement 3.
        item.cvupl = row.c_vypisu != 0        ? row.c_vypisu
                     : typedNumber != 0       ? typedNumber
                     : row.d_vypisu.isValid() ? row.d_vypisu.month()
                                              : 0;
        item.unnumbered = row.c_vypisu == 0;
        item.cispl = row.vs;
        item.caspl = row.castka;
        item.datpl = row.d_vypisu;
        item.uctpl = row.ps_ucet.left(23);
        item.spepl = row.ss;
        item.konpl = row.ks;
        item.adrpl = (row.text1.trimmed().isEmpty() ? row.text2 : row.text1).left(20);
        item.anupl = account->uctuc;
        item.strpl = account->struc;
        item.banpl = account->druuc;
        const bool crowns = row.mena.trimmed().isEmpty() || row.mena.trimmed().toUpper() == "CZK";
        if (crowns && !account->cizmuc) {
            item.kurspl = 1;
        } else {
            item.cizmpl = true;
            // A row without a currency, or in CZK, on an account with `cizmuc` set takes that
            // account's currency.
            item.menapl = crowns ? account->menauc.trimmed() : row.mena.trimmed().toUpper();
            item.kurspl = rateOf(item.menapl, row.d_vypisu);
        }
        staging.items.push_back(item);
    }
    staging.sortHeaders();
}

} // namespace obrix::bankimport
