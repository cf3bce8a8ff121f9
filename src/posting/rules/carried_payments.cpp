#include "posting/rules/carried_payments.h"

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

} // namespace

CarriedPayments::CarriedPayments(Books& books) : first_(books.dod.row().dobdu1)
{
    books.pokladna.where(Pokladna::Obdpo >= first_).forEach([&](const Pokladna& document) {
        cash_.insert(document.id.trimmed());
        cash_.insert(placeOf(document.oznpo, document.obdpo, document.cvupo));
    });
    books.platby.where(Platby::Obdpl >= first_).forEach([&](const Platby& item) {
        bank_.insert(item.id.trimmed());
        bank_.insert(placeOf(item.banpl, item.obdpl, item.cvupl));
    });
}

bool CarriedPayments::cameOver(const Plafa& pairing) const
{
    if (pairing.zobdpl < first_ || (pairing.zplatba != "P" && pairing.zplatba != "B"))
        return false;
    const QSet<QString>& here = pairing.zplatba == "P" ? cash_ : bank_;
    const QString id = pairing.zidpl.trimmed();
    if (here.contains(id.isEmpty() ? placeOf(pairing.zoznpl, pairing.zobdpl, pairing.zcvupl) : id))
        return true;
    return pairing.zplatba == "B" && here.contains(placeOf(pairing.zoznpl, pairing.zobdpl, pairing.zcvupl));
}

PairedHereByLastYear::PairedHereByLastYear(Books& books) : first_(books.dod.row().dobdu1)
{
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
    if ((pairing.zplatba != "P" && pairing.zplatba != "B") || pairing.zobdpl >= first_ ||
        (pairing.zobd < first_ && pairing.zobdfa < first_))
        return false;
    const QChar book = pairing.zplatba.front();
    const QString id = pairing.zidpl.trimmed();
    return payments_.contains(placeOf(book, pairing.zoznpl, pairing.zobdpl, pairing.zcvupl)) ||
           (!id.isEmpty() && payments_.contains(book + id));
}

TakenByCarriedPayments::TakenByCarriedPayments(const std::vector<Plafa>& lastYearsLog, const CarriedPayments& carried)
    : TakenFromInvoices(lastYearsLog, [&carried](const Plafa& pairing) { return carried.cameOver(pairing); })
{}

} // namespace obrix::posting
