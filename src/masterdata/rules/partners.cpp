/*
 * Looks partners up by number, company number or name, and inserts new ones. requirePartner and
 * partnerName both go through findPartner, which answers number 0 without a query; both inserts go
 * through insertCode, with the partner number as the condition.
 */
#include "masterdata/rules/partners.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "masterdata/rules/codes.h"

namespace obrix::masterdata {

namespace {

constexpr int greatestIco = 99'999'999;

} // namespace

std::optional<Afm> findPartner(Books& books, qint64 number)
{
    return number == 0 ? std::nullopt : books.afm.find(Afm::Fcis == number);
}

void requirePartner(Books& books, qint64 number)
{
    if (number != 0 && !findPartner(books, number))
        throw Refusal(unknownPartner);
}

QString partnerName(Books& books, qint64 number)
{
    return findPartner(books, number).value_or(Afm{}).fna1;
}

Query<Afm> partnersNumbered(Books& books, qint64 number)
{
    // Partner numbers can have ten digits, more than an int holds: cast, 4294967297 would become 1
    // and match another firm's company number.
    if (number < 0 || number > greatestIco)
        return books.afm.where(Afm::Fcis == number);
    return books.afm.where(Afm::Fcis == number || Afm::Fico == static_cast<int>(number));
}

bool mentions(const Afm& partner, const QString& text)
{
    return (partner.fna1.trimmed() + partner.fobe.trimmed()).contains(text.trimmed(), Qt::CaseInsensitive);
}

QChar initialOf(const Afm& partner)
{
    const QString first = partner.fna1.left(1).toUpper();
    // Going down from Z, the first letter that the initial does not sort before wins, so Č,
    // between C and D in Czech order, is filed under C.
    for (char16_t letter = u'Z'; letter >= u'A'; --letter)
        if (czechCompare(first, QString(QChar(letter))) >= 0)
            return letter;
    return u' ';
}

Afm insertPartner(Books& books, qint64 number)
{
    return insertCode(books.afm, Afm::Fcis == number, {.fcis = number});
}

Afm insertTypedPartner(Books& books, qint64 number)
{
    const int ico = number < greatestIco ? static_cast<int>(number) : 0;
    return insertCode(books.afm, Afm::Fcis == number, {.fcis = number, .fico = ico});
}

} // namespace obrix::masterdata
