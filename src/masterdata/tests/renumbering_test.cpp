/*
 * Checks that renumbering gives document headers and their ledger lines the same new numbers in
 * table order, stores the next free number in the right counter, and changes nothing when it
 * refuses.
 */
#include "masterdata/rules/renumbering.h"
#include "support/books/company.h"
#include "support/core/printers.h"

namespace obrix::masterdata {
namespace {

using testing::ElementsAre;

struct Renumbering : testing::Test, test::Company {
    void add(qint64 number, const QString& kind, const QString& id)
    {
        books.idoklady.append({.id = id, .druh = kind, .doklad = number});
        books.kniha.append({.ddruh = kind, .did = id, .doklad = number});
    }

    /// Each document has one line, so both tables must give the same list.
    std::vector<qint64> numbers()
    {
        std::vector<qint64> headers, lines;
        books.idoklady.all().forEach([&](const Idoklady& header) { headers.push_back(header.doklad); });
        books.kniha.all().forEach([&](const Kniha& line) { lines.push_back(line.doklad); });
        EXPECT_EQ(headers, lines);
        return headers;
    }
};

TEST_F(Renumbering, PassesByTheReservedNumbersAndRefusesToReachThem)
{
    for (const int number : {0, 7, 99999, 3, 12})
        add(number, "OD", QString("K%1").arg(number));
    // Three documents can be renumbered, since 0 and 99999 are reserved. From 99997 they would
    // need 99997, 99998 and 99999, the last of which is reserved.
    for (const int start : {0, 99997})
        EXPECT_THROW(renumberSeries(books, start), Refusal);
    {
        // The ledger held open by another station must block the renumbering. The block closes it
        // again before the run that has to succeed.
        test::Workstation other(*this);
        other.books.kniha.open();
        EXPECT_THROW(renumberSeries(books, 1), Refusal);
    }
    EXPECT_THAT(numbers(), ElementsAre(0, 7, 99999, 3, 12));

    // The documents 7, 3 and 12 become 100, 101 and 102, so 103 is the next free number.
    EXPECT_EQ(renumberSeries(books, 100), 103);
    EXPECT_THAT(numbers(), ElementsAre(0, 100, 99999, 101, 102));
    EXPECT_EQ(books.dod.row().dcdok, 103);
}

TEST_F(Renumbering, KeepsToOneKindAndTellsDocumentsWithoutAnIdApart)
{
    configure([](Dod& company) { company.dcdokj = true; });
    const int companyCounter = books.dod.row().dcdok;
    // Without ids, the two OD documents differ by number alone. The first goes from 2 to 1 while
    // another still holds 1, so matching lines by number as it goes would mix them up.
    add(2, "OD", "");
    add(2, "MZ", "");
    add(1, "OD", "");
    add(9, "OD", "K9");
    renumberSeries(books, 1, "OD");
    // The MZ document keeps its 2 between the renumbered ones.
    EXPECT_THAT(numbers(), ElementsAre(1, 2, 2, 3));
    EXPECT_EQ(books.drudokl.find(Drudokl::Druh == "OD")->cislo, 4);
    EXPECT_EQ(books.dod.row().dcdok, companyCounter);
}

// The forms offer a renumbering of the way the company numbers, which another station may have changed since.
TEST_F(Renumbering, RefusesASeriesThatTheCompanyNoLongerKeeps)
{
    add(5, "OD", "K5");
    add(3, "MZ", "K3");
    for (const bool perKind : {true, false}) {
        SCOPED_TRACE(perKind);
        test::Workstation(*this).configure([&](Dod& company) { company.dcdokj = perKind; });
        // Each request is the opposite of what the company keeps: no kind where it numbers by
        // kind, and one kind where it has a single series.
        const auto kind = perKind ? std::nullopt : std::optional<QString>("OD");
        EXPECT_EQ(test::refusalOf([&] { renumberSeries(books, 1, kind); }), seriesChangedMeanwhile);
        EXPECT_THAT(numbers(), ElementsAre(5, 3));
    }
}

} // namespace
} // namespace obrix::masterdata
