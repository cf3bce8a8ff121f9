// The sales program's table of partners, with its memo file after the separator, merged into the partners of a
// company that has two of them. The file is refused by name, or every row with a valid number ends as that partner,
// undeleted, and the partners it does not name stay as they were.
#include "station.h"

#include "masterdata/rules/partner_merge.h"
#include "masterdata/rules/partners.h"

#include <set>

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 2);
    const QString folder = fuzz::freshFolder();
    fuzz::writeFile(folder, "PARTNERI.DBF", files[0]);
    if (files.size() > 1) {
        fuzz::writeFile(folder, "PARTNERI.FPT", files[1]);
        fuzz::writeFile(folder, "PARTNERI.DBT", files[1]);
    }
    fuzz::TestStation test(folder);
    const QString company = folder + "/FIRMA";
    test.station.store.create(company, "AFM", Afm::structure().fields());
    Zq zq(test.station);
    Books books(zq, company);
    books.afm.append({.fcis = 1, .fna1 = "Alfa s.r.o."});
    Afm gone{.fcis = 77, .fna1 = "Beta a.s."};
    gone.deleted = true;
    books.afm.append(gone);

    Dataset partners;
    try {
        partners = masterdata::readForeignPartners(test.station, "PARTNERI");
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    std::set<qint64> merged;
    try {
        masterdata::mergePartners(books, partners, [&](int row, qint64 number) {
            fuzz::require(row >= 0 && row < partners.size() && number >= 1 && number <= masterdata::lastPartnerNumber);
            merged.insert(number);
        });
    } catch (const Refusal& error) {
        fuzz::refused(error);
        // All or none.
        merged.clear();
    }
    std::set<qint64> present;
    for (const Afm& partner : books.afm.all().rows()) {
        fuzz::require(present.insert(partner.fcis).second);
        fuzz::require(merged.contains(partner.fcis) || partner.fcis == 1);
    }
    fuzz::require(present.contains(1));
    for (const qint64 number : merged)
        fuzz::require(present.contains(number));
    return 0;
}
