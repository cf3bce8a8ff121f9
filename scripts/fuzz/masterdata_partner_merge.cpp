// The sales program's table of partners, with its memo file after the separator, merged into the partners of a
// company that has two of them. The file is refused by name, or every row that names a partner ends as that partner,
// undeleted, holding the row's values in the fields that agree in name and type, and the partners that the file does
// not name stay as they were.
#include "station.h"

#include "framework/values/text.h"
#include "masterdata/rules/partner_merge.h"
#include "masterdata/rules/partners.h"

#include <map>
#include <set>

using namespace obrix;

namespace {

/// Each field that the partners share with the file holds the row's value, a text cut to its width.
void requireTaken(const Afm& partner, const Dataset& source, int row)
{
    const Structure& structure = Afm::structure();
    for (int field = 0; field < std::ssize(structure.fields()); ++field) {
        const Field& own = structure.fields()[field];
        const int at = indexOf(source.fields(), own.name);
        if (own.name == "FCIS" || at < 0 || source.fields()[at].type != own.type)
            continue;
        const Value given = source.at(row, at), taken = structure.get(&partner, field);
        switch (own.type) {
        case FieldType::Number:
            // A number that the field cannot hold as it stands was refused when the file was read.
            fuzz::require(taken.toNumber() == given.toNumber());
            break;
        case FieldType::Text:
            fuzz::require(rtrim(taken.toString()) == rtrim(given.toString().left(own.width)));
            break;
        default:
            fuzz::require(taken == given);
        }
    }
}

} // namespace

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
    // A row that names a partner is merged, or the file is refused: none is passed by.
    int naming = 0;
    for (int row = 0; row < partners.size(); ++row) {
        const Value stated = partners.at(row, u"FCIS");
        naming += stated.is<QString>() ? leadingNumber(stated.toString()) != 0 : !stated.toNumber().isZero();
    }
    // The row that each partner's number was last merged from.
    std::map<qint64, int> merged;
    int rows = 0;
    try {
        masterdata::mergePartners(books, partners, [&](int row, qint64 number) {
            fuzz::require(row >= 0 && row < partners.size() && number >= 1 && number <= masterdata::lastPartnerNumber);
            merged[number] = row;
            ++rows;
        });
        fuzz::require(rows == naming);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        // All or none.
        merged.clear();
    }
    std::set<qint64> present;
    for (const Afm& partner : books.afm.all().rows()) {
        fuzz::require(present.insert(partner.fcis).second);
        fuzz::require(merged.contains(partner.fcis) || partner.fcis == 1);
        if (const auto from = merged.find(partner.fcis); from != merged.end())
            requireTaken(partner, partners, from->second);
    }
    fuzz::require(present.contains(1));
    for (const auto& [number, row] : merged)
        fuzz::require(present.contains(number));
    return 0;
}
