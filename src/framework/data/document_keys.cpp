/*
 * Puts a document's type, period, kind and number together into one string, so that a document and
 * a journal line with the same four values give the same key. The overloads only pick the fields
 * and the type letters of their row and pass them to the first function. The index is filled from
 * documents and then asked with the key of a line.
 */
#include "framework/data/document_keys.h"

#include "framework/values/text.h"

namespace obrix::inline data {

namespace {

void appendFitted(QString& key, const QString& text, qsizetype width)
{
    key.append(QStringView(text).left(width));
    for (qsizetype blank = text.size(); blank < width; ++blank)
        key.append(u' ');
}

void appendRight(QString& key, const QString& digits, qsizetype width, QChar fill)
{
    // Pads but never cuts: digits longer than the width all stay.
    for (qsizetype filled = digits.size(); filled < width; ++filled)
        key.append(fill);
    key.append(digits);
}

} // namespace

QString documentKey(const QString& type, Period period, const QString& kind, qint64 number)
{
    // Made for every document and journal line of a year, so it is put together in place.
    QString key;
    // Type "PV", period number 202403, kind "A" and number 57 give "PV202403A 000057".
    key.reserve(16);
    appendFitted(key, type, 2);
    appendRight(key, QString::number(period.number()), 6, u' ');
    appendFitted(key, kind, 2);
    // Plain padding would put the zeros before the minus sign, as in "0000-5".
    if (number < 0)
        key.append(zeroFilled(number, 6));
    else
        appendRight(key, QString::number(number), 6, u'0');
    return key;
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
    // An insert alone would replace the ID registered first.
    if (!ids_.contains(key))
        ids_.insert(key, id);
}

std::optional<QString> DocumentKeys::find(const QString& key) const
{
    const auto found = ids_.constFind(key);
    return found == ids_.cend() ? std::nullopt : std::optional(*found);
}

} // namespace obrix::inline data
