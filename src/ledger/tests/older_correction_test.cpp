/*
 * Replaces the lines of a document that is already stored and checks what becomes of its lines and
 * header. The fixture stores a balanced document of four lines; a test then gives a new set of
 * lines to checkCorrection and to storeOlderCorrection, together with the draft read back from the
 * books. A good set takes the place of the old lines, while a faulty one is refused with the text
 * of the check and leaves the four lines alone.
 */
#include "ledger/rules/document_store.h"
#include "ledger/rules/older_correction.h"
#include "ledger/tests/document_fixture.h"

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

class OlderCorrection : public DocumentTest {
protected:
    Idoklady document()
    {
        const QDate day(2012, 3, 5);
        return storeDocument(
            books, {.druh = "OD", .dat = day, .datuskut = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2},
            {{.dat = day, .ucet = 50100, .md = 1000.00_d},
             {.dat = day, .ucet = 21100, .dal = 1000.00_d},
             {.dat = day, .ucet = 51800, .md = 500.00_d},
             {.dat = day, .ucet = 21100, .dal = 500.00_d}});
    }

    QStringList stored(const Idoklady& header)
    {
        QStringList lines;
        linesOf(books, header).forEach([&](const Kniha& line) {
            lines << QString("%1 %2 %3").arg(line.ucet).arg(line.md.toString()).arg(line.dal.toString());
        });
        return lines;
    }
};

TEST_F(OlderCorrection, WritesTheLinesAndCountsTheHeaderAgain)
{
    const Idoklady header = document();
    // The empty third line is dropped on storing: two lines come back, and poc is 2.
    std::vector<Doklad1> lines{{.ucet = 50100, .md = 1500.00_d}, {.ucet = 21100, .dal = 1500.00_d}, {}};
    EXPECT_TRUE(checkCorrection(books, header, lines).inOrder());
    storeOlderCorrection(books, header, draftOf(books, header).lines, lines);
    EXPECT_THAT(stored(header), ElementsAre("50100 1500,00 0,00", "21100 0,00 1500,00"));
    const Idoklady after = *books.idoklady.find(Idoklady::Id == header.id);
    EXPECT_EQ(after.obrat, 1500.00_d);
    EXPECT_EQ(after.poc, 2);
    // The corrected lines carry no date of their own, so they must be found under the document's
    // day.
    EXPECT_EQ(linesOf(books, header).where(Kniha::Dat == QDate(2012, 3, 5)).count(), 2);
}

TEST_F(OlderCorrection, CountsFaultyLinesAndStoresNothing)
{
    const Idoklady header = document();
    struct Case {
        std::vector<Doklad1> lines;
        const char* text;
    };
    // The first set balances at 10.00, so only its two accounts count as faulty. The second has
    // good accounts but 10.00 against 9.00. The third has both faults, and their texts are joined
    // in that order.
    const std::vector<Case> cases{
        {{{.ucet = 99999, .md = 10.00_d}, {.ucet = 99998, .dal = 10.00_d}}, "  2 chybných vět. "},
        {{{.ucet = 50100, .md = 10.00_d}, {.ucet = 21100, .dal = 9.00_d}}, "Rozdíl ve stranách !"},
        {{{.ucet = 99999, .md = 10.00_d}, {.ucet = 21100, .dal = 9.00_d}}, "  1 chybných vět. Rozdíl ve stranách !"},
    };
    for (Case c : cases) {
        EXPECT_EQ(checkCorrection(books, header, c.lines).text(), c.text);
        try {
            storeOlderCorrection(books, header, draftOf(books, header).lines, c.lines);
            // Reached only when nothing was thrown. It records the failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "stored " << c.text;
        } catch (const Refusal& refused) {
            EXPECT_EQ(refused.text(), c.text);
        }
    }
    EXPECT_EQ(stored(header).size(), 4);
}

} // namespace
} // namespace obrix::ledger
