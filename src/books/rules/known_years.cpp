#include "books/rules/known_years.h"

#include "masterdata/rules/previous_years.h"
#include "posting/rules/other_year.h"

namespace obrix::books {

KnownYears knownYears(Books& books)
{
    const Dod company = books.dod.row();
    KnownYears known;
    known.years.push_back({company.dobdu1.year(), {}, company.dobdu1, company.dobdu2, true});
    std::vector<masterdata::PreviousYear> candidates{{company.dobdu1.year() - 1, company.dcknihas}};
    for (const masterdata::PreviousYear& year : masterdata::previousYears(company.dcroky))
        candidates.push_back(year);
    for (const auto& [year, folder] : candidates) {
        if (!posting::holdsCompany(books.station, folder))
            continue;
        try {
            Books other(books.zq, folder.trimmed(), Access::ReadOnly);
            const Dod record = other.dod.row();
            const bool bounded = record.dobdu1.number() > 0;
            const int entry = bounded ? record.dobdu1.year() : year;
            if (std::ranges::any_of(known.years, [&](const KnownYear& listed) { return listed.year == entry; }))
                continue;
            known.years.push_back({entry, folder.trimmed(), bounded ? record.dobdu1 : Period(entry, 1),
                                   bounded ? record.dobdu2 : Period(entry, 12), false});
        } catch (const Refusal& refusal) {
            known.problems << refusal.text();
        } catch (const Error& error) {
            known.problems << error.text();
        }
    }
    std::ranges::stable_sort(known.years, {}, &KnownYear::year);
    return known;
}

} // namespace obrix::books
