/*
 * Lists and finds centres and decides whether a centre may be used or newly stored; number 0
 * stands for no centre throughout.
 */
#include "masterdata/rules/centres.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::masterdata {

Query<Str> centres(Books& books)
{
    return books.str.all().orderBy(Str::Scis);
}

std::optional<Str> findCentre(Books& books, int centre)
{
    return centre == 0 ? std::nullopt : books.str.find(Str::Scis == centre);
}

QString centreName(Books& books, int centre)
{
    return findCentre(books, centre).value_or(Str{}).snaz;
}

bool acceptsCentre(Books& books, int centre, int account)
{
    // No centre will do for account 0, or for any account while dvstr is off. The setting is read
    // afresh at each call.
    if (centre == 0)
        return account == 0 || !books.dod.row().dvstr;
    return findCentre(books, centre).has_value();
}

void refuseNewUnknownCentres(Books& books, const QList<int>& before, const QList<int>& after)
{
    for (qsizetype at = 0; at < after.size(); ++at) {
        const int centre = after[at];
        // Places beyond the end of before read as 0, so an added centre is looked up too.
        if (centre != 0 && centre != before.value(at) && !findCentre(books, centre))
            throw Refusal("Neexistující středisko " + padLeft(centre, 3) + " .");
    }
}

} // namespace obrix::masterdata
