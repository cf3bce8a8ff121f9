#include "posting/rules/carried_payments.h"

namespace obrix::posting {

namespace {

QString placeOf(const QString& book, Period period, qint64 row)
{
    return book.trimmed() + u'/' + period.toString() + u'/' + QString::number(row);
}

QString invoicePlaceOf(const QString& side, Period period, const QString& type, qint64 number)
{
    return side + u'|' + period.toString() + u'|' + type.trimmed() + u'|' + QString::number(number);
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
{
    for (const Plafa& pairing : lastYearsLog) {
        if ((pairing.zsmefa != "O" && pairing.zsmefa != "D") || !carried.cameOver(pairing))
            continue;
        auto& sums = pairing.zidfa.isEmpty()
                         ? byPlace_[invoicePlaceOf(pairing.zsmefa, pairing.zobdfa, pairing.zdrufa, pairing.zsbofa)]
                         : byId_[pairing.zidfa];
        sums.first += pairing.zcasfa;
        sums.second += pairing.zcasfam;
    }
}

Faktury TakenByCarriedPayments::atYearEnd(Faktury invoice) const
{
    auto [crowns, currency] =
        byPlace_.value(invoicePlaceOf(invoice.smefa, invoice.obdfa, invoice.drufa, invoice.sbofa));
    if (!invoice.id.isEmpty()) {
        const auto byId = byId_.value(invoice.id);
        crowns += byId.first;
        currency += byId.second;
    }
    if (crowns.isZero() && currency.isZero())
        return invoice;
    invoice.zbyfa += crowns;
    invoice.zbyfam = invoice.cizmfa ? invoice.zbyfam + currency : invoice.zbyfa;
    invoice.zrufa = invoice.zbyfa.isZero() && (!invoice.cizmfa || invoice.zbyfam.isZero());
    return invoice;
}

} // namespace obrix::posting
