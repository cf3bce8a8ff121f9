#include "posting/rules/carried_payments.h"

namespace obrix::posting {

namespace {

QString placeOf(const QString& book, Period period, qint64 row)
{
    return book.trimmed() + u'/' + period.toString() + u'/' + QString::number(row);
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
    return here.contains(id.isEmpty() ? placeOf(pairing.zoznpl, pairing.zobdpl, pairing.zcvupl) : id);
}

TakenByCarriedPayments::TakenByCarriedPayments(const std::vector<Plafa>& lastYearsLog, const CarriedPayments& carried)
    : TakenFromInvoices(lastYearsLog, [&carried](const Plafa& pairing) { return carried.cameOver(pairing); })
{}

} // namespace obrix::posting
