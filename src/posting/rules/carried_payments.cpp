/*
 * Decides, for a pairing in last year's log, whether its payment counts in this folder too. Both
 * constructors read the tables once into sets and hashes, keyed by ID and by a text of book,
 * period and row, and the questions are answered from those copies, so later changes in the tables
 * go unseen. The company record's `dobdu1` divides the two years: the first class deals with
 * payments from that period on, the second with earlier ones.
 */
#include "posting/rules/carried_payments.h"

#include <algorithm>

namespace obrix::posting {

namespace {

QString placeOf(const QString& book, Period period, qint64 row)
{
    return book.trimmed() + u'/' + period.toString() + u'/' + QString::number(row);
}

QString placeOf(QChar book, const QString& code, Period period, qint64 number)
{
    return book + u'/' + code.trimmed() + u'/' + period.toString() + u'/' + QString::number(number);
}

QString lineOf(const Platby& item)
{
    return placeOf(item.banpl, item.obdpl, item.cvupl);
}

QString lineAndAmountOf(const Platby& item)
{
    return lineOf(item) + u'/' + item.caspl.toString(2) + u'/' + item.casplm.toString(2);
}

bool sameAmount(const Platby& here, const Platby& old)
{
    return here.caspl == old.caspl && here.casplm == old.casplm;
}

bool sameStatementLine(const Platby& here, const Platby& old)
{
    return sameAmount(here, old) && here.datpl == old.datpl && here.cispl == old.cispl &&
           here.uctpl.trimmed() == old.uctpl.trimmed();
}

} // namespace

CarriedPayments::CarriedPayments(Books& books, Books& lastYear) : first_(books.dod.row().dobdu1)
{
    // Without last year's table both hashes stay empty. Each own item then lands in `ownByLine_`,
    // and loadedHereToo compares with the pairing itself.
    if (lastYear.platby.exists())
        lastYear.platby.where(Platby::Obdpl >= first_).forEach([&](const Platby& item) {
            // Items without an ID are counted as well, because the test for a unique line and
            // amount has to see them.
            ++lastYearsAlike_[lineAndAmountOf(item)];
            if (!item.id.trimmed().isEmpty())
                lastYears_.insert(item.id.trimmed(), item);
        });

    books.pokladna.where(Pokladna::Obdpo >= first_).forEach([&](const Pokladna& document) {
        cash_.insert(document.id.trimmed());
        cash_.insert(placeOf(document.oznpo, document.obdpo, document.cvupo));
    });
    books.platby.where(Platby::Obdpl >= first_).forEach([&](const Platby& item) {
        bank_.insert(item.id.trimmed());
        bank_.insert(lineOf(item));
        // This needs `lastYears_` filled first. An item that still bears last year's ID is found
        // by that ID in cameOver and must not pass for one entered here.
        if (!lastYears_.contains(item.id.trimmed()))
            ownByLine_[lineOf(item)].push_back(item);
    });
}

bool CarriedPayments::cameOver(const Plafa& pairing) const
{
    if (pairing.zobdpl < first_ || (pairing.zplatba != "P" && pairing.zplatba != "B"))
        return false;
    const QSet<QString>& here = pairing.zplatba == "P" ? cash_ : bank_;
    const QString id = pairing.zidpl.trimmed();
    // An ID, where there is one, decides alone: the place may be held by a different payment here.
    if (here.contains(id.isEmpty() ? placeOf(pairing.zoznpl, pairing.zobdpl, pairing.zcvupl) : id))
        return true;
    return pairing.zplatba == "B" && !id.isEmpty() && loadedHereToo(pairing);
}

bool CarriedPayments::loadedHereToo(const Plafa& pairing) const
{
    const auto own = ownByLine_.find(placeOf(pairing.zoznpl, pairing.zobdpl, pairing.zcvupl));
    if (own == ownByLine_.end())
        return false;
    const auto old = lastYears_.find(pairing.zidpl.trimmed());
    if (old == lastYears_.end()) {
        // Without last year's item its pairing tells its statement line alone, as it was paired.
        return std::ranges::any_of(*own, [&](const Platby& item) {
            return item.datpl == pairing.zdatpl && item.cispl == pairing.zcispl &&
                   item.uctpl.trimmed() == pairing.zuctpl.trimmed();
        });
    }
    if (std::ranges::any_of(*own, [&](const Platby& item) { return sameStatementLine(item, *old); }))
        return true;
    // The amount alone is proof only if it is unique on both sides. Two own items of 500.00 on the
    // line give a count of 2, and the answer is no.
    return std::ranges::count_if(*own, [&](const Platby& item) { return sameAmount(item, *old); }) == 1 &&
           lastYearsAlike_.value(lineAndAmountOf(*old)) == 1;
}

PairedHereByLastYear::PairedHereByLastYear(Books& books) : first_(books.dod.row().dobdu1)
{
    // Picks lines journalled in this year's periods for a payment of an earlier one, such as a
    // payment of 2011/12 journalled in 2012/01 when `dobdu1` is 2012/01.
    const auto lastYears = Hlaknif::Obdobi >= first_ && Hlaknif::Dobdobi < first_ &&
                           (startsWith(Hlaknif::Dtyp, "P") || startsWith(Hlaknif::Dtyp, "B"));
    books.hlaknif.where(lastYears).forEach([&](const Hlaknif& line) {
        const QChar book = line.dtyp.front();
        if (!line.did.trimmed().isEmpty())
            payments_.insert(book + line.did.trimmed());
        payments_.insert(placeOf(book, line.ddruh, line.dobdobi, line.dintcis));
    });
}

bool PairedHereByLastYear::took(const Plafa& pairing) const
{
    // It is enough that either `zobd` or `zobdfa` reaches this year; with both before it the
    // pairing belongs to last year entirely.
    if ((pairing.zplatba != "P" && pairing.zplatba != "B") || pairing.zobdpl >= first_ ||
        (pairing.zobd < first_ && pairing.zobdfa < first_))
        return false;
    // One set holds both books, so the letter in front keeps a cash ID apart from an equal bank
    // ID.
    const QChar book = pairing.zplatba.front();
    const QString id = pairing.zidpl.trimmed();
    return payments_.contains(placeOf(book, pairing.zoznpl, pairing.zobdpl, pairing.zcvupl)) ||
           (!id.isEmpty() && payments_.contains(book + id));
}

} // namespace obrix::posting
