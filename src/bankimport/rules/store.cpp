#include "bankimport/rules/store.h"

#include "masterdata/rules/currency.h"
#include "posting/rules/bank_items.h"
#include "posting/rules/matching.h"
#include "posting/rules/periods.h"

#include <QFileInfo>

#include <map>
#include <set>

namespace obrix::bankimport {

using namespace posting;

namespace {

constexpr int lastStatement = 999;

Uctyb accountOf(Books& books, const QString& code)
{
    const auto account = books.uctyb.find(Uctyb::Druuc == code);
    if (!account)
        throw Refusal("Bankovní účet " + code + " není v číselníku účtů.", Refusal::Style::Stop);
    return *account;
}

Platby itemOf(Books& books, const StagedItem& staged)
{
    const Period ofDate(staged.datpl.year(), staged.datpl.month());
    const Period entry = obdobi_pl_por(books, staged.banpl);
    Platby item{.obdpl = staged.datpl.isValid() && entry < ofDate ? ofDate : entry,
                .banpl = staged.banpl,
                .cispl = staged.cispl,
                .datpl = staged.datpl,
                .adrpl = staged.adrpl,
                .uctpl = staged.uctpl,
                .spepl = staged.spepl,
                .konpl = staged.konpl,
                .anupl = staged.anupl,
                .strpl = books.dod.row().dstr ? staged.strpl : 0,
                .uzivatel = books.station.uz_cislo};
    if (staged.cizmpl) {
        item.cizmpl = true;
        item.menapl = staged.menapl;
        item.casplm = staged.caspl;
        item.kurspl = staged.kurspl.round(3);
        item.caspl = masterdata::mena_kc(books, staged.caspl, staged.menapl, item.kurspl);
    } else {
        item.caspl = staged.caspl;
    }
    item.zbypl = item.caspl;
    item.zbyplm = item.casplm;
    return item;
}

} // namespace

std::vector<Lock> lockAccounts(Books& books, const std::vector<StagedItem>& items)
{
    std::set<QString> codes;
    for (const StagedItem& item : items)
        codes.insert(item.banpl);
    std::vector<Lock> locks;
    for (const QString& code : codes) {
        Uctyb account = accountOf(books, code);
        try {
            locks.push_back(books.uctyb.lock(account));
        } catch (const Refusal&) {
            throw Refusal("Do účtu " + code.trimmed() + " právě zadává jiná stanice.", Refusal::Style::Stop);
        }
    }
    return locks;
}

void storeStatement(Books& books, const std::vector<StagedItem>& items, const PostingLocks& locks)
{
    books.transaction([&] {
        for (const StagedItem& staged : items) {
            if (staged.cvupl < 0 || staged.cvupl > lastStatement)
                throw Refusal("Výpis číslo " + QString::number(staged.cvupl) + " účtu " + staged.banpl.trimmed() +
                                  " nelze uložit: čísla výpisů končí na 999.",
                              Refusal::Style::Stop);
            accountOf(books, staged.banpl);
            const Platby stored = vstbankp(books, itemOf(books, staged), staged.cvupl, locks);
            pairAutomatically(books, Payment::of(stored), locks,
                              stored.cizmpl ? Pairing::RulesOnly : Pairing::InvoicesThenRules);
        }
    });
}

std::vector<bool> alreadyStored(Books& books, const std::vector<StagedItem>& items)
{
    const int year = books.dod.row().dobdb.year();
    std::vector<bool> stored(items.size());
    std::set<RecordNumber> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        const StagedItem& item = items[i];
        const qint64 low = qint64(item.cvupl) * 1000, high = low + 999;
        for (const Platby& row : books.platby
                                     .where(Platby::Banpl == item.banpl && between(Platby::Cvupl, low, high) &&
                                            Platby::Datpl == item.datpl && Platby::Cispl == item.cispl)
                                     .rows()) {
            const Decimal amount = row.cizmpl ? row.casplm : row.caspl;
            if (row.obdpl.year() != year || amount != item.caspl || row.uctpl.trimmed() != item.uctpl.trimmed() ||
                taken.contains(row.recno))
                continue;
            taken.insert(row.recno);
            stored[i] = true;
            break;
        }
    }
    return stored;
}

QString backupName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.indexOf(u'.', slash + 1);
    return (dot < 0 ? path : path.left(dot)) + ".bak";
}

} // namespace obrix::bankimport
