#include "posting/rules/vat_balance.h"

#include "framework/data/company_settings.h"
#include "framework/values/errors.h"

namespace obrix::posting {

bool isBalancedVat(Books& books, const VatSplit& split, const Decimal& total)
{
    return VatCalculator::of(books, total, split.kind).isBalanced(split);
}

bool isVatPayer(Books& books)
{
    return books.dod.row().ddph;
}

bool isKnownTaxKind(Books& books, const QString& kind)
{
    return !kind.trimmed().isEmpty() && books.dandok.find(Dandok::Drudd == kind).has_value();
}

void requireVatSettingsAsShown(Books& books)
{
    const Dod company = books.dod.row();
    const Station& station = books.station;
    // A record without the further rates leaves the station's own, which no other station changes.
    const bool furtherAsShown = (!books.dod.hasField(u"DSD3") || company.dsd3 == station.cfsd3) &&
                                (!books.dod.hasField(u"DSD4") || company.dsd4 == station.cfsd4);
    if (company.ddph == station.cfdph && company.dsd1 == station.cfsd1 && company.dsd2 == station.cfsd2 &&
        furtherAsShown)
        return;
    // The form stays open with all that was typed: worked out again under the settings as they are now, the document
    // can be stored.
    takeVatSettings(books, company);
    throw Refusal(vatSettingsChanged);
}

} // namespace obrix::posting
