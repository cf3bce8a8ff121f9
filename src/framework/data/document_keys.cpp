#include "framework/data/document_keys.h"

#include "framework/values/text.h"

namespace obrix::inline data {

QString documentKey(const QString& type, Period period, const QString& kind, qint64 number)
{
    return padRight(type, 2).left(2) + padLeft(period.number(), 6) + padRight(kind, 2).left(2) + zeroFilled(number, 6);
}

QString documentKey(const Pokladna& document)
{
    return documentKey(document.caspop.isZero() ? "PV" : "PP", document.obdpo, document.oznpo, document.cvupo);
}

QString documentKey(const Platby& item)
{
    return documentKey(item.caspl > Decimal() ? "BP" : "BV", item.obdpl, item.banpl, item.cvupl);
}

QString documentKey(const Faktury& invoice)
{
    return documentKey(invoice.smefa == "D" ? "FD" : "FO", invoice.obdfa, invoice.drufa, invoice.sbofa);
}

QString documentKey(const Hlaknif& line)
{
    return documentKey(line.dtyp, line.dobdobi, line.ddruh, line.dintcis);
}

void DocumentKeys::add(const QString& key, const QString& id)
{
    if (!ids_.contains(key))
        ids_.insert(key, id);
}

std::optional<QString> DocumentKeys::find(const QString& key) const
{
    const auto found = ids_.constFind(key);
    return found == ids_.cend() ? std::nullopt : std::optional(*found);
}

} // namespace obrix::inline data
