#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// Partner numbers run from 1 to this; 0 means no partner.
constexpr qint64 lastPartnerNumber = 9'999'999'999;

constexpr bool isPartnerNumber(qint64 number)
{
    return number >= 1 && number <= lastPartnerNumber;
}

std::optional<Afm> findPartner(Books& books, qint64 number);

/// What the partner boxes that take only a partner of the register say of any other number.
inline const QString unknownPartner = QStringLiteral("Dvakrát klikněte pro výběr !");
/// Refuses with `unknownPartner` a number that the register does not hold; 0, no partner, passes. A store asks it
/// inside its transaction, since another station may have deleted the partner, or merged it away, after the form
/// took it.
void requirePartner(Books& books, qint64 number);

/// Empty for 0 and for an unknown partner.
QString partnerName(Books& books, qint64 number);

/// Those who have it as their partner number or as their company number.
Query<Afm> partnersNumbered(Books& books, qint64 number);

/// Whether the name, run together with the town, holds the text in any letter case.
bool mentions(const Afm& partner, const QString& text);
/// The letter from A to Z under which a partner is filed; a blank for a name that sorts before "A".
QChar initialOf(const Afm& partner);

/// Inserts a partner with nothing but the number.
Afm insertPartner(Books& books, qint64 number);
/// The same for a number typed on a document, which is taken for the company number too when it can be one.
Afm insertTypedPartner(Books& books, qint64 number);

} // namespace obrix::masterdata
