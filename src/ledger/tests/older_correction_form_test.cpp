/*
 * Runs the older correction form on one stored document and follows its lines from a refused save
 * to the corrected journal.
 */
#include "ledger/forms/older_correction.h"
#include "ledger/rules/document_store.h"
#include "ledger/tests/document_fixture.h"

namespace obrix::ledger {
namespace {

using testing::ElementsAre;

class OlderCorrectionForm : public DocumentTest {};

TEST_F(OlderCorrectionForm, StoresTheCorrectedLinesOnceTheyPass)
{
    const Idoklady header = addDocument("Nájem", 3, 1000.00_d);
    bool stored = false;
    user.start([&] { stored = opravdok(books, header, "Oprava dokladu"); });
    EXPECT_THAT(grid.rows(), ElementsAre("51800||1 000,00|||||", "32500|||1 000,00||||"));
    // 900 against 1000 marks both lines, and the form refuses to store and stays open. With 1000
    // back, the lines pass and account 21100 takes the place of 32500 in the journal.
    grid.fill(0, "Má dáti", "900");
    user.click("ulož").ok("Rozdíl ve stranách !");
    EXPECT_THAT(grid.column("Chyba"), ElementsAre("!!!", "!!!"));
    grid.fill(0, "Má dáti", "1000");
    grid.fill(1, "Účet", "21100");
    user.click("kontrola").ok("Doklad je vpořádku.").click("ulož").finish();
    EXPECT_TRUE(stored);
    QStringList accounts;
    linesOf(books, header).forEach([&](const Kniha& line) { accounts << QString::number(line.ucet); });
    EXPECT_THAT(accounts, ElementsAre("51800", "21100"));
}

} // namespace
} // namespace obrix::ledger
