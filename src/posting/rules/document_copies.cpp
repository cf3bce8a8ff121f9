/*
 * Joins the lines of internal documents with their headers and turns them into a dataset. Both
 * sides are reduced to a text by documentKey(), and copiesOf() looks up each line's key in a hash
 * built from the whole header table.
 */
#include "posting/rules/document_copies.h"

namespace obrix::posting {

namespace {

QString numberText(const Kniha& line)
{
    return (line.ddruh.isEmpty() ? QString() : QString(line.ddruh + '-')) + QString::number(line.doklad);
}

} // namespace

QString documentKey(const QString& id, const QString& kind, qint64 number, Period period)
{
    return id.isEmpty() ? QString("%1 %2 %3").arg(kind).arg(number).arg(period.number()) : id;
}

QString documentKey(const Kniha& line)
{
    return documentKey(line.did, line.ddruh, line.doklad, line.obdobi);
}

QHash<QString, Idoklady> headersByKey(Books& books)
{
    QHash<QString, Idoklady> headers;
    // Should two headers come to the same key, the one read later stays.
    books.idoklady.all().forEach([&](const Idoklady& header) {
        headers[documentKey(header.id, header.druh, header.doklad, header.obdobi)] = header;
    });
    return headers;
}

Dataset copiesOf(Books& books, std::vector<Kniha> lines)
{
    const auto headers = headersByKey(books);
    QHash<int, QString> users;
    books.uzivatel.all().forEach([&](const Uzivatel& user) { users[user.jm_cislo] = user.jm_uziv; });
    const auto ofHeader = [&](const auto& get) {
        // A line whose key has no header gets the fields of a default Idoklady, not an error. The
        // hash is captured by value, because the local one ends with this function while the
        // getter goes into the dataset.
        return [headers, get](const Kniha& line) { return std::invoke(get, headers.value(documentKey(line))); };
    };
    return Dataset::of(std::move(lines),
                       {accountNames<Kniha>(books),
                        {"cislo", numberText},
                        {"popis", ofHeader(&Idoklady::pozn)},
                        {"vyhotoveno", ofHeader(&Idoklady::dat)},
                        {"uskutecneno", ofHeader(&Idoklady::datuskut)},
                        {"zauctoval", ofHeader(&Idoklady::uctoval)},
                        {"odpovida", ofHeader([users](const Idoklady& header) { return users.value(header.odpoved); })},
                        {"opravy", ofHeader(&Idoklady::opravy)}});
}

} // namespace obrix::posting
