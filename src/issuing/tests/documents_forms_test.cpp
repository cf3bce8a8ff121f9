/*
 * Drives the document forms with simulated keys, clicks and typed fields, then compares what
 * stands on the screen, what is printed and which rows the books hold. A test usually opens a
 * command with run, works on the item table through grid and on the other controls through user,
 * and leaves the form before it reads the stored rows. The forms and the tests share the same
 * books, so settings, foreign forms and invoices are put there before the step that needs them.
 * Messages and questions must be answered in the order the form raises them.
 */
#include "framework/store/store.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "issuing/tests/documents_fixture.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace obrix::issuing {

namespace {

// Adds to the shared fixture a check of printed text and a ready penalty document, so that the
// tests of large and refused penalties start from the same late payment.
class DocumentForms : public DocumentsTest {
public:
    /// Whether the print holds every part, with non-breaking spaces read as blanks.
    static void expectParts(QString printed, std::initializer_list<const char*> parts)
    {
        // The expected parts are written with plain spaces, so a non-breaking space in a printed
        // amount such as "442,80 Kč" would make a correct print fail. The text is taken by value,
        // which leaves the caller's print as it was.
        printed.replace(QChar::Nbsp, ' ');
        for (const char* part : parts)
            EXPECT_TRUE(printed.contains(QString::fromUtf8(part))) << part << "\n" << printed.toStdString();
    }

    /// A penalty invoice of customer 1001 at `rate`, whose one row bills an invoice of `amount` due on `due` and paid
    /// on 5.3.2012: 24 days late unless told otherwise.
    void billLatePayment(const Decimal& amount, const QString& rate, QDate due = QDate(2012, 2, 10))
    {
        // The invoice has to stand in the books, with its due and payment dates, before the keys
        // below pick it. The days run from datfa to zplfa: from 10.2. to 5.3. in the leap year
        // 2012 they are 19 + 5 = 24.
        const Faktury late = invoice(1001, 1200201, amount);
        books.faktury.edit(late.recno, [due](Faktury& row) {
            row.datfa = due;
            row.zplfa = QDate(2012, 3, 5);
        });
        run("tifaktp").fill("Odběratel:", "1001").fill("Pelále:", rate);
        grid.click(0, "Č.faktury");
        // Ctrl+Enter in the number column offers the customer's invoices and Enter takes the one
        // it starts on. No row is selected by number, so a test that calls this more than once
        // removes the previous invoice first.
        user.press(Qt::CTRL | Qt::Key_Return).press(Qt::Key_Return);
    }
};

// The penalty is the invoice amount times the percentage for a day times the days late: 18,450 ×
// 0.05 % × 24 = 221.40. Doubling the rate to 0.1 % after the invoice has been picked must
// recalculate the row already in the table, to 442.80.
TEST_F(DocumentForms, APenaltyIsBilledByKeysAndStoredWithoutAQuestion)
{
    const Faktury late = invoice(1001, 1200201, 18450);
    books.faktury.edit(late.recno, [](Faktury& row) {
        row.prifa = QDate(2012, 1, 27);
        row.datfa = QDate(2012, 2, 10);
        row.zplfa = QDate(2012, 3, 5);
    });
    // No partner is found under 999. The form says so by a notice and not by a dialog, so it stays
    // open and the next fill simply replaces the number.
    run("tifaktp").fill("Odběratel:", "999");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Dvakrát klikněte pro výběr !"));
    user.fill("Odběratel:", "1001").fill("Pelále:", "0,05");
    grid.click(0, "Č.faktury");
    user.press(Qt::CTRL | Qt::Key_Return).press(Qt::Key_Return).shot("penalty");
    EXPECT_EQ(grid.cell(0, "Dnů"), "24");
    EXPECT_EQ(grid.cell(0, "Částka penále"), "221,40");
    user.fill("Pelále:", "0,1");
    EXPECT_EQ(grid.cell(0, "Částka penále"), "442,80");
    expectParts(user.click("tisk").printed(), {"PENALIZAČNÍ FAKTURA", "Truhlářství Šťastný", "442,80 Kč"});
    // F2 stores a penalty without a question. By the time Escape is pressed the form shows the
    // next, blank document, so the question about cancelling concerns that one and the row just
    // stored remains.
    user.press(Qt::Key_F2);
    EXPECT_THAT(user.takeNotices(), testing::Contains("Doklad byl uložen"));
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 442.80_d);
    EXPECT_EQ(books.dodf.row().dfap, 2);
}

// Each of these opens a blank document whenever one is left otherwise than by "konec"; a quit leaves no way but out.
TEST_F(DocumentForms, TheQuitOfTheApplicationEndsTheIssuingOfEveryKindWithoutStoring)
{
    for (const char* command : {"tifaktp", "tifakti", "tifaktz"}) {
        SCOPED_TRACE(command);
        run(command).fill("Odběratel:", "1001");
        // The quit is sent while the form waits for input. No cancelling question is answered
        // before finish, so the command has to end by itself; a form that opened another blank
        // document at this point would keep it from ending.
        user.act([] { QCoreApplication::exit(0); }).finish();
        // Waits work again once the application's own loop has run.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // The timer set beforehand fires as soon as this loop starts and ends it again. Without it
        // exec would block the test for good.
        QCoreApplication::exec();
    }
    EXPECT_TRUE(books.fakturyr.rows().empty());
    EXPECT_TRUE(books.opisy.rows().empty());
}

// The expected penalties follow from the dates and rates. With 24 days at 4 %, 999,999,999.99 ×
// 0.96 gives 959,999,999.99. From 1.1.1989 to 5.3.2012 there are 8,464 days, and at 99.999 % a day
// the penalty is 8,463,915,359,915.36.
TEST_F(DocumentForms, APenaltyShowsItsLargestAmountsAndEveryHeadWholeWithoutScrolling)
{
    // The largest invoice, with the largest penalty that the copy keeps and with one of as many digits as the row
    // keeps: the highest rate over an invoice overdue for years.
    const struct {
        const char* rate;
        QDate due;
        const char* penalty;
    } cases[] = {{"4", QDate(2012, 2, 10), "959 999 999,99"}, {"99,999", QDate(1989, 1, 1), "8 463 915 359 915,36"}};
    for (const auto& [rate, due, penalty] : cases) {
        billLatePayment(999999999.99_d, rate, due);
        user.shot("largest penalty");
        ASSERT_EQ(grid.cell(0, "Částka FA"), "999 999 999,99");
        ASSERT_EQ(grid.cell(0, "Částka penále"), penalty);
        const QTableView& view = grid.control().view();
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << rate;
        const QHeaderView& heads = *view.horizontalHeader();
        // A head counts as whole when its text fits the width of its section and the section ends
        // inside the viewport. Both are checked, because a column can be wide enough and still lie
        // partly beyond the right edge.
        for (int column = 0; column < heads.count(); ++column) {
            const QString head = view.model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(heads.fontMetrics().horizontalAdvance(head), heads.sectionSize(column)) << qPrintable(head);
            EXPECT_LE(heads.sectionViewportPosition(column) + heads.sectionSize(column), view.viewport()->width())
                << qPrintable(head);
            const QString text = view.model()->index(0, column).data().toString();
            EXPECT_LE(view.fontMetrics().horizontalAdvance(text), view.columnWidth(column)) << qPrintable(text);
        }
        // The total stands in a field of its own, so its room is measured apart from the table.
        // The cast yields null for anything but a QLineEdit, which makes that type a precondition
        // here.
        const auto& total = *qobject_cast<QLineEdit*>(user.control("Celkem:").widget());
        EXPECT_GE(total.width(), widthToShow(total, user.value("Celkem:"))) << rate;
        user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
        // The next case adds an invoice under the same number and picks it without choosing, so
        // this one must be out of the books by then.
        books.faktury.remove(books.faktury.row());
    }
}

// After the refusal the picked invoice is still in the table, and lowering the rate alone makes
// the document storable: 999,999,999 × 0.05 % × 24 = 11,999,999.99. The single copy and single
// pending row at the end show that the refused attempt left nothing behind.
TEST_F(DocumentForms, ARefusedPenaltyComesBackWithWhatWasTyped)
{
    billLatePayment(999999999, "50");
    // 11,999,999,988.00 has no room in the copy's line.
    user.press(Qt::Key_F2).ok("do opisu nevejde");
    EXPECT_EQ(grid.cell(0, "Č.faktury"), "1200201");
    user.fill("Pelále:", "0,05").press(Qt::Key_F2);
    EXPECT_THAT(user.takeNotices(), testing::Contains("Doklad byl uložen"));
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.opisy.all().count(), 1);
    EXPECT_EQ(books.fakturyr.all().count(), 1);
}

// The disk gives no room for the database's journal while the document is stored. Going on in the error form brings
// the document back for another try; ending the program there leaves the command with nothing stored.
TEST_F(DocumentForms, ADocumentThatTheFolderFailsToStoreComesBackOrEndsWithTheProgram)
{
    // A directory created under the name of the journal keeps the database from creating its file
    // there, so a write fails without the disk having to be full. Removing the directory makes
    // storing possible again.
    const QString journal = QDir(station.companyFolder()).filePath(Store::databaseFileName) + "-journal";
    const auto store = [&](const QString& command) {
        user.press(Qt::Key_F2);
        // A penalty is stored by F2 alone, while the advance and the tax correction ask first.
        // Without the answer those two would never reach the failing store.
        if (command != "tifaktp")
            user.yes("Přejete si tento doklad uložit ?");
    };
    user.expectsErrors = true;
    for (const bool goesOn : {true, false}) {
        for (const QString command : {"tifaktp", "tifaktz", "tifakti"}) {
            SCOPED_TRACE(command + (goesOn ? " going on" : " ending"));
            // Counted anew in each round, because earlier rounds leave their rows behind. The
            // rounds that go on add one row apiece and the ending ones add none, which makes the
            // three copies expected after the loops.
            const auto stored = books.fakturyr.all().count();
            run(command).fill("Odběratel:", "1001").fill("Odeslání:", "21.03.2012");
            ASSERT_TRUE(QDir().mkdir(journal));
            store(command);
            EXPECT_TRUE(user.sees("Popis chyby: Soubor "));
            // The directory has to go before the form is used again, or the second attempt would
            // fail like the first. It goes in the ending rounds too, so that the next round can
            // create it anew.
            ASSERT_TRUE(QDir().rmdir(journal));
            if (!goesOn) {
                user.click("UKONČIT PROGRAM").finish();
                EXPECT_TRUE(station.ended);
                EXPECT_EQ(books.fakturyr.all().count(), stored);
                // Cleared so that the next round sees its own ending and not this one.
                station.ended = false;
                continue;
            }
            // Escape closes the error form and brings the document back. The customer and the
            // sending date are compared before the second attempt, since a blank document would be
            // stored just as readily and pass the count.
            user.press(Qt::Key_Escape);
            EXPECT_EQ(user.value("Odběratel:"), "1001");
            EXPECT_EQ(user.value("Odeslání:"), "21.03.2012");
            store(command);
            EXPECT_THAT(user.takeNotices(), testing::Contains("Doklad byl uložen"));
            user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
            EXPECT_EQ(books.fakturyr.all().count(), stored + 1);
        }
    }
    EXPECT_EQ(books.opisy.all().count(), 3);

    // So too a correction from the list of copies.
    for (const bool goesOn : {true, false}) {
        SCOPED_TRACE(goesOn ? "correction going on" : "correction ending");
        run("tifakto");
        // Row 1 is the second copy, the advance stored in the first loop. The last check reads the
        // same copy through rows().at(1), so the two positions have to agree.
        grid.click(1, "Var.symb.");
        user.click("oprava").fill("Text:", goesOn ? "Oprava" : "Konec");
        ASSERT_TRUE(QDir().mkdir(journal));
        user.click("uložit");
        EXPECT_TRUE(user.sees("Popis chyby: Soubor "));
        ASSERT_TRUE(QDir().rmdir(journal));
        if (!goesOn) {
            user.click("UKONČIT PROGRAM").finish();
            EXPECT_TRUE(station.ended);
            break;
        }
        user.press(Qt::Key_Escape);
        EXPECT_EQ(user.value("Text:"), "Oprava");
        user.click("uložit").click("konec").finish();
    }
    EXPECT_EQ(books.opisy.all().count(), 3);
    // The ending round typed "Konec" and failed to store it, so the text of the round before must
    // still be there.
    EXPECT_EQ(books.opisy.all().rows().at(1).ozbozi.trimmed(), "Oprava");
}

// Counted from the working day 20.3.2012, the 14 days of the settings lead to 3.4.2012. The
// partner's 10 days would give 30.3.2012, so the date alone tells which term was used.
TEST_F(DocumentForms, APenaltyAnAdvanceAndATaxCorrectionFallDueByTheSettingsNotByThePartnersTerms)
{
    // Partner 1001 pays in 10 days and has a country; the settings give 14 days, and these documents name no country.
    books.afm.where(Afm::Fcis == 1001).edit([](Afm& partner) { partner.fzeme = "Slovensko"; });
    for (const char* command : {"tifaktp", "tifaktz", "tifakti"}) {
        run(command).fill("Odběratel:", "1001").press(Qt::Key_F2);
        // The command is a plain character pointer, and comparing it directly with a literal would
        // compare addresses. Making a QString of it compares the text.
        if (QString(command) != "tifaktp")
            user.yes("Přejete si tento doklad uložit ?");
        user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
        const auto stored = books.fakturyr.all().rows();
        ASSERT_FALSE(stored.empty()) << command;
        EXPECT_EQ(stored.back().datfa, QDate(2012, 4, 3)) << command;
        EXPECT_EQ(books.opisy.all().rows().back().ozeme.trimmed(), "") << command;
    }
}

// The refusal comes before the question whether to store, which is why no answer is given here
// even for the two commands that otherwise ask. Nothing may be written by then, neither a copy nor
// a pending row.
TEST_F(DocumentForms, APenaltyAnAdvanceAndATaxCorrectionWantTheirSendingDate)
{
    for (const char* command : {"tifaktp", "tifaktz", "tifakti"}) {
        run(command).fill("Odběratel:", "1001").fill("Odeslání:", "").press(Qt::Key_F2).ok("Zadejte datum odeslání.");
        user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
        EXPECT_FALSE(books.opisy.all().exists()) << command;
        EXPECT_FALSE(books.fakturyr.all().exists()) << command;
    }
}

// A total typed in is split backwards into tax and base. At 20 % the tax in 121 is 121 × 20 / 120,
// about 20.17, which the form shows as 20,20; the base is what remains, 121 − 20.20 = 100.80, so
// the two parts add up to the typed total.
TEST_F(DocumentForms, AnAdvanceTakesItsTotalByAltCWhileTabPassesItBy)
{
    run("tifaktz").fill("% DPH:", "20");
    EXPECT_TRUE(user.isAt("Splatnost:"));
    user.press(Qt::ALT | Qt::Key_C);
    ASSERT_TRUE(user.shot("advance").isAt("CELKEM:"));
    user.enter("121");
    EXPECT_EQ(user.value("DPH:"), "20,20");
    EXPECT_EQ(user.value("Základ:"), "100,80");
    // Tab must stop neither at the total nor at the footer button, however often it is pressed.
    // Both are checked after each press, so the message names the press that went wrong.
    for (int tab = 0; tab < 30; ++tab)
        EXPECT_FALSE(user.press(Qt::Key_Tab).isAt("CELKEM:") || user.isAt("patička")) << tab;
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// The tax is corrected in the proportion still unpaid. Here 10,000 of 23,400 is 0.4274 when
// rounded to four places, which gives 2,000 × 0.4274 = 854.80 and 1,400 × 0.4274 = 598.36.
// Together they make the 1,453.16 that is printed with a minus sign.
TEST_F(DocumentForms, ATaxCorrectionSearchesTheCustomersReceivablesAndPrintsBothKinds)
{
    const Faktury owed = invoice(1002, 1200301, 23400);
    books.faktury.edit(owed.recno, [](Faktury& row) {
        row.zbyfa = 10000;
        row.danfa1 = 1400;
        row.danfa2 = 2000;
    });
    // Only the partner's number finds the partner here, not the company number.
    run("tifakti").fill("Odběratel:", "12345678");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Dvakrát klikněte pro výběr !"));
    user.fill("Odběratel:", "1002");
    EXPECT_EQ(user.value("Pro odbětarele - IČO:"), "12345678");
    // The search is run twice on purpose: a repeated search must not list the same invoice again,
    // so the count stays at one.
    user.click("Vyhledat faktury").click("Vyhledat faktury").shot("tax correction");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(grid.cell(0, "Opr.DPH-zákl."), "854,80");
    expectParts(user.click("tisk").printed(), {"OPRAVA VÝŠE DANĚ", "Pila Dubina", "-1 453,16 Kč"});
    // The second kind brings its page to the front: no key reaches it otherwise.
    user.choose("Druh opravy:", "2-");
    EXPECT_TRUE(user.isAt("Číslo původního dokladu podle §44:"));
    // The receivables of the first kind are not to be typed over under the second.
    user.page("Zadání neuhrazených faktur (DD - §46 odst.1)");
    grid.click(0, "K úhradě v Kč");
    user.type("5");
    EXPECT_FALSE(grid.typed());
    user.page("Zadání informací k přijaté platbě (DD - §46 odst.2)");
    user.fill("Výše daně z přijaté úplaty - v základní sazbě DPH:", "100");
    expectParts(user.click("tisk").printed(), {"OPRAVA PO ÚHRADĚ", "100,00 Kč"});
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    // The pending row carries the tax typed for the second kind, 100, and not the 854.80 that the
    // earlier search put into the table of the first kind.
    EXPECT_EQ(books.fakturyr.row().danfa2, 100);
    EXPECT_EQ(books.opisy.row().otyp, 2);
}

// At 14 % a base of 500.03 gives 70.00 of tax and a total of 570.03. Correcting the base to 600
// changes the tax to 84 and the total to 684, in the pending row as well as in the copy.
TEST_F(DocumentForms, AnAdvanceIsStoredReprintedAndCorrectedFromTheCopies)
{
    run("tifaktz").fill("Odběratel:", "1001").fill("% DPH:", "14").fill("Základ:", "500,03");
    EXPECT_EQ(user.value("DPH:"), "70,00");
    EXPECT_EQ(user.value("CELKEM:"), "570,03");
    expectParts(user.click("tisk").printed(), {"ZÁLOHOVÁ FAKTURA", "570,03 Kč"});
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.fakturyr.row().casfa0, 570.03_d);

    run("tifakto");
    expectParts(user.click("opis").printed(), {"14 %", "70,00"});
    expectParts(user.click("e-mail").printed(), {"ZÁLOHOVÁ FAKTURA"});
    user.click("oprava").fill("Základ:", "600").click("uložit");
    user.click("konec").finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 684);
    EXPECT_EQ(books.opisy.row().odan1, 84);
    // One advance was issued and then corrected. The counter has moved once, because a correction
    // keeps the number of its document.
    EXPECT_EQ(books.dodf.row().dfaz, 2);
}

// Goes the whole way from an empty list of forms: a form is created and completed, its layout is
// opened for editing, an invoice is issued under it and the books are checked. The customer is
// never typed; it comes with the prepared item taken over by "auto".
TEST_F(DocumentForms, AForeignInvoiceIsIssuedUnderANewFormAtTheCurrencysRate)
{
    books.vstup.append({.zcfm = 2001, .znar = "Montage", .zmno = 4, .zcen = 200, .zjme = "h", .zsaz = 20});
    run("tifaktc").click("nový").yes("Založit nový formulář faktury ?");
    grid.fill(0, "Označení faktury", "Rakousko");
    grid.fill(0, "DR.", "of");
    grid.fill(0, "DD", "b1");
    user.click("oprava").page("Položky a patička").fill("Měna:", "EUR").page("Ostatní").fill("Report:", "E/");
    // The mark becomes part of the layout's file name, as "EN" gives FAKTCEN.yaml below, so a
    // character such as a slash must be refused before the layout is edited.
    EXPECT_EQ(user.message(), "Označení sestavy smí obsahovat jen písmena a číslice.");
    user.ok("Označení sestavy");
    user.fill("Report:", "EN").click("Editovat");
    EXPECT_EQ(user.title(), "Editace tiskové sestavy - FAKTCEN");
    user.press(Qt::Key_Escape).click("konec");
    EXPECT_TRUE(QFile::exists(station.startFolder + "/FAKTCEN.yaml"));
    EXPECT_EQ(books.faktvz.row().faktfrx, "EN");
    user.click("vyber-tisk");
    EXPECT_EQ(user.value("Kurs:"), "25,140");
    // The button offers the prepared items by group and Enter takes the first. The amount is 4 ×
    // 200 = 800 without tax, although the item was prepared with a rate of 20.
    user.click("auto").press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "Částka"), "800,00");
    // A row inserted before it, and deleted again, leaves the keys in the items.
    grid.click(0, "Částka");
    user.click("vložit");
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.cell(1, "Částka"), "800,00");
    user.click("vymazat");
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.cell(0, "Částka"), "800,00");
    user.fill("Záloha:", "150").shot("foreign invoice");
    expectParts(user.click("tisk").printed(), {"Holzbau Österreich GmbH", "800,00 EUR", "650,00 EUR"});
    EXPECT_EQ(user.paper.layouts.back(), "FAKTCEN");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    const Fakturyr row = books.fakturyr.row();
    // The advance is deducted in the currency and everything is then counted at 25.14: 800 − 150 =
    // 650 in euros, 650 × 25.14 = 16,341 in crowns, and −150 × 25.14 = −3,771 for the advance.
    EXPECT_EQ(row.casmfa, 650);
    EXPECT_EQ(row.casfa, 16341);
    EXPECT_EQ(row.zalfa, -3771);
    EXPECT_EQ(books.vstup.row().faktura, 1);
    EXPECT_EQ(books.dodf.row().dfac, 2);
}

TEST_F(DocumentForms, AProformaKeptWithoutAPendingRowIsReprintedAsOneAndCorrectedWithoutLookingForOne)
{
    // With this switched off a proforma is stored as a copy alone, so its later correction has no
    // pending row to change. It is set before the command runs, so that the document is issued
    // under it.
    books.dodf.edit([](Dodf& settings) { settings.dulozf = false; });
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk").fill("Odběratel:", "2001").tick("PROFORMAFAKTURA");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Cena/Jm", "100");
    user.fill("Záloha:", "50").click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    run("tifakto");
    expectParts(user.click("opis").printed(), {"PROFORMA"});
    user.click("oprava").fill("Záloha:", "60").click("uložit");
    user.click("konec").finish();
    EXPECT_EQ(books.opisy.row().ozal, 60);
    EXPECT_FALSE(books.fakturyr.all().exists());
}

// The line to pay depends on the kind and the advance. A proforma over 100 with an advance of 30
// asks for 30, and with an advance of 0 for the whole 100. An invoice with an advance of 30 asks
// for the remaining 70.
TEST_F(DocumentForms, AForeignProformaAsksForTheAdvanceItNamesAndAnInvoiceForWhatTheAdvanceLeaves)
{
    books.faktvz.append(
        {.oznfak = "Rakousko", .drufak = "OF", .napozn8 = "Zu zahlen", .napmena = "EUR", .danfak = "B1"});
    for (const auto& [proforma, advance, toPay] :
         {std::tuple(true, "30", "30,00"), std::tuple(true, "0", "100,00"), std::tuple(false, "30", "70,00")}) {
        run("tifaktc").click("vyber-tisk").fill("Odběratel:", "2001");
        if (proforma)
            user.tick("PROFORMAFAKTURA");
        grid.fill(0, "Názvy zboží a služeb", "Montage");
        grid.fill(0, "Cena/Jm", "100");
        user.fill("Záloha:", advance);
        // The comparison below starts at the caption that the form has in napozn8 and runs through
        // the amount and currency. Non-breaking spaces are replaced first, or it would fail on the
        // blanks alone.
        QString printed = user.click("tisk").printed().replace(QChar::Nbsp, ' ');
        const QString line = printed.sliced(printed.indexOf("Zu zahlen"));
        EXPECT_TRUE(line.startsWith(QString("Zu zahlen | %1 EUR").arg(toPay))) << line.toStdString();
        user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    }
}

// The rate is checked before the question whether to store, so both refusals come without one. An
// item with a price and no quantity counts as one piece, which gives 100,00. Once the rate is 25,
// the advance of 30 is stored as 750 crowns.
TEST_F(DocumentForms, AForeignInvoiceWithoutARateGoesBackToTheRateAndKeepsItsItems)
{
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Cena/Jm", "100");
    user.fill("Kurs:", "0").click("uložit").ok("Zadejte kurs měny.");
    EXPECT_TRUE(user.isAt("Kurs:"));
    EXPECT_EQ(grid.cell(0, "Částka"), "100,00");
    // A proforma whose advance is kept among the unsaved invoices counts it in crowns at the rate too.
    user.tick("PROFORMAFAKTURA").fill("Záloha:", "30").click("uložit").ok("Zadejte kurs měny.");
    EXPECT_TRUE(user.isAt("Kurs:"));
    user.fill("Kurs:", "25").click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 750);
}

// Another station changes the rounding of invoice totals while the invoice is on the screen: the store refuses it
// rather than book another total than the form showed, and the form comes back with the total rounded as now set.
// Its items carry no VAT, so whether prices include it changes none of their amounts.
TEST_F(DocumentForms, AForeignInvoiceWhoseRoundingWasChangedElsewhereMeanwhileComesBackRoundedAsNowSet)
{
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Cena/Jm", "100,40");
    EXPECT_EQ(user.value("Celkem:"), "100,40");
    repriceElsewhere();
    // The form notices nothing while it is open. The refusal follows the answer to the question,
    // and after it the item still reads 100,40 while the total has become 100,00.
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Zaokrouhlení faktur mezitím změnil");
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(grid.cell(0, "Částka"), "100,40");
    EXPECT_EQ(user.value("Celkem:"), "100,00");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    EXPECT_EQ(books.opisy.row().ocastka, 100);
    EXPECT_EQ(books.fakturyr.row().casmfa, 100);
    // The refused attempt used up no number: after two attempts the counter has moved by one.
    EXPECT_EQ(books.dodf.row().dfac, 2);

    // A total that comes out the same either way is stored at once.
    grid.fill(0, "Názvy zboží a služeb", "Beratung");
    grid.fill(0, "Cena/Jm", "250");
    // No command is run again, because after storing the form has gone on to a blank document,
    // which took the new item. A total of 250 has no fraction to round, so the changed setting
    // gives the same sum and no message appears.
    test::Workstation(*this).books.dodf.edit([](Dodf& settings) { settings.dzaokrc = 2; });
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    ASSERT_EQ(books.opisy.all().count(), 2);
    EXPECT_EQ(books.opisy.all().last()->ocastka, 250);
    EXPECT_EQ(books.fakturyr.all().last()->casmfa, 250);
    EXPECT_EQ(books.dodf.row().dfac, 3);
}

// The footer lines of a foreign-language invoice go back into its form, which keeps them wider than the settings keep
// those of the Czech documents: the footer dialog takes each line as wide as its document keeps it.
TEST_F(DocumentForms, TheFooterDialogTakesLinesAsWideAsTheirDocumentKeepsThem)
{
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    const QString line = "Ausgestellt von Ing. Jana Nováková, Linz";
    ASSERT_EQ(line.size(), 40);
    // The foreign invoice comes last because its form stays open after the loop, where it gets an
    // item and is stored. The other two are cancelled inside the loop. Of the 40 characters typed,
    // left(width) keeps 30 for them and the whole line for the foreign form.
    for (const auto& [command, width] :
         {std::pair{"tifaktz", 30}, std::pair{"tifakti", 30}, std::pair{"tifaktc", 40}}) {
        run(command);
        if (QString(command) == "tifaktc")
            user.click("vyber-tisk");
        user.click("patička").fill("Řádky:", line).shot(QString("footer ") + command);
        EXPECT_EQ(user.value("Řádky:"), line.left(width)) << command;
        user.click("OK");
        if (QString(command) != "tifaktc")
            user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    }
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Cena/Jm", "100");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.opisy.row().onappat1, line);
    EXPECT_EQ(books.faktvz.row().nappat1, line);
}

TEST_F(DocumentForms, AForeignInvoiceTakesQuantitiesToThousandthsWhereTheSettingsAskForThem)
{
    // A quantity of 1.125 at a price of 100 gives 112.50. Cut or rounded to two decimals it would
    // give another amount, so the check covers the calculation as well as the display.
    books.dodf.edit([](Dodf& settings) { settings.d3des = true; });
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Množství", "1,125");
    grid.fill(0, "Cena/Jm", "100");
    EXPECT_EQ(grid.cell(0, "Množství"), "1,125");
    EXPECT_EQ(grid.cell(0, "Částka"), "112,50");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// The price column is drawn for eight whole digits, but an item holds seven: more is refused as it is typed, with what
// the store would say, and stays out of the item.
TEST_F(DocumentForms, EachItemGridRefusesAPriceTheItemCannotHold)
{
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    for (const auto& [command, price] :
         {std::pair{"tifakt", "Cena/jm"}, std::pair{"tifaktc", "Cena/Jm"}, std::pair{"tifaktd", "Cena/Jm"}}) {
        run(command);
        if (QString(command) == "tifaktc")
            user.click("vyber-tisk");
        grid.fill(0, price, "12345678");
        // The refusal has to be confirmed before the table can be used again. The cell is empty
        // afterwards, and the accepted 1 234 567,89 shows that it still takes a price with seven
        // whole digits.
        user.ok("Hodnota 12345678,00 se nevejde do pole ZCEN.");
        EXPECT_EQ(grid.cell(0, price), "") << command;
        grid.fill(0, price, "1234567,89");
        EXPECT_EQ(grid.cell(0, price), "1 234 567,89") << command;
        user.press(Qt::Key_Escape);
        // Not every form asks here when it is left, so the question is answered where it appears
        // and otherwise passed over.
        if (user.sees("Přejete si tento doklad stornovat ?"))
            user.yes("stornovat");
        user.finish();
    }
}

TEST_F(DocumentForms, AForeignInvoiceShowsItsLargestLineAndTotalWhole)
{
    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Množství", "999999,99");
    grid.fill(0, "Cena/Jm", "9999999,99");
    user.shot("largest line");
    // The largest quantity times the largest price is 999,999.99 × 9,999,999.99 =
    // 9,999,999,890,000.00 after rounding to two decimals. Both the last column of the table and
    // the separate total have to show it in full.
    const QString amount = "9 999 999 890 000,00";
    ASSERT_EQ(grid.cell(0, "Částka"), amount);
    ASSERT_EQ(user.value("Celkem:"), amount);
    const QTableView& view = grid.control().view();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    const int column = view.horizontalHeader()->count() - 1;
    EXPECT_LE(view.fontMetrics().horizontalAdvance(amount), view.columnWidth(column));
    const auto& total = *qobject_cast<QLineEdit*>(user.control("Celkem:").widget());
    EXPECT_GE(total.width(), widthToShow(total, amount));
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// No rate is entered, so no tax is added and the amount is the plain product of quantity and
// price. The right edge of the last column is checked too, because a width large enough for the
// amount does not prove that the column lies inside the view.
TEST_F(DocumentForms, ThePreparationShowsItsLargestLineWholeWithoutScrolling)
{
    run("tifaktd").fill("Odběratel:", "1001");
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Množství", "999999,99");
    grid.fill(0, "Cena/Jm", "9999999,99");
    user.shot("largest line");
    const QString amount = "9 999 999 890 000,00";
    ASSERT_EQ(grid.cell(0, "Částka"), amount);
    const QTableView& view = grid.control().view();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    const QHeaderView& heads = *view.horizontalHeader();
    const int column = heads.count() - 1;
    EXPECT_LE(heads.sectionViewportPosition(column) + heads.sectionSize(column), view.viewport()->width());
    EXPECT_LE(view.fontMetrics().horizontalAdvance(amount), view.columnWidth(column));
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// A rate fills its box: the Enter after it starts the next item, as Enter after a rate of one digit does.
TEST_F(DocumentForms, ThePreparationStartsTheNextItemAtTheEnterAfterTheRate)
{
    run("tifaktd").fill("Odběratel:", "1001");
    grid.click(0, "Názvy zboží a služeb");
    // Each line break is an Enter that moves on from text to quantity, unit, price and rate. The
    // amount is 2 × 100 with 20 % added, 240. The last Enter must lead to the first column of row
    // 1.
    user.type("Montáž\n2\nks\n100\n20\n");
    EXPECT_EQ(grid.cell(0, "Částka"), "240,00");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentHead(), "Názvy zboží a služeb");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// A prepared item and the items that an invoice takes over from its proforma keep 30 characters of their text. What is
// typed beyond them goes nowhere, not into the quantity.
TEST_F(DocumentForms, AnItemTextTakesNoMoreThanAPreparedItemKeeps)
{
    // The text is longer than 30 characters and has digits in the part cut off, "u 25 ks". If
    // typing ran on into the next column, the quantity would show it.
    const QString typed = "Montáž dřevěné konstrukce krovu 25 ks";
    const QString kept = typed.left(30);
    // Works on whichever form is open when it is called, so the preparation and the foreign
    // invoice go through the same steps. The quantity must still be empty after Tab.
    const auto typeText = [&] {
        grid.click(0, "Názvy zboží a služeb");
        user.type(typed).press(Qt::Key_Tab);
        EXPECT_EQ(grid.cell(0, "Názvy zboží a služeb"), kept);
        EXPECT_EQ(grid.cell(0, "Množství"), "");
    };
    run("tifaktd").fill("Odběratel:", "1002");
    typeText();
    user.click("Uložení pro fakturaci.").ok("Položky byly přidány k fakturaci");
    EXPECT_EQ(books.vstup.row().znar, kept);
    user.press(Qt::Key_Escape).finish();

    books.faktvz.append({.oznfak = "Rakousko", .drufak = "OF", .napmena = "EUR", .danfak = "B1"});
    run("tifaktc").click("vyber-tisk").fill("Odběratel:", "2001").tick("PROFORMAFAKTURA");
    typeText();
    grid.fill(0, "Cena/Jm", "100");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").takeNotices();
    user.click("auto");
    // The proforma stored just before is offered under its number 1. The item taken over must have
    // the same 30 characters, so nothing more is lost on the way through the copy.
    grid.select("Č.prof.FA", "1");
    user.click("ano");
    EXPECT_EQ(grid.cell(0, "Názvy zboží a služeb"), kept);
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

TEST_F(DocumentForms, ThePreparationSavesLoadsBackAndPrintsAProforma)
{
    // Another station issuing keeps no one from preparing.
    test::Workstation issuing(*this, "C", 3);
    // The lock lasts until the end of the test, so everything below, saving and loading back
    // included, is done while the other station holds the copies.
    const Lock theirs = issuing.books.opisy.exclusive();
    books.vstup.append({.zcfm = 1002, .znar = "Řezivo", .zcas = 100});
    books.vstup.append({.zcfm = 1002, .znar = "Hoblování", .zmno = 2.5_d});
    // The preparation finds the partner by the company number and replaces it with the partner's
    // own number, which the tax correction does not do.
    run("tifaktd").fill("Odběratel:", "12345678");
    EXPECT_EQ(user.value("Odběratel:"), "1002");
    user.page("Uloženo");
    EXPECT_EQ(grid.cell(0, "Názvy zboží a služeb"), "Řezivo");
    // As they were prepared: no quantity shows none, and a quantity has the decimals of the settings.
    EXPECT_EQ(grid.cell(0, "Množství"), "");
    EXPECT_EQ(grid.cell(1, "Množství"), "2,50");
    EXPECT_EQ(grid.cell(1, "Cena/Jm"), "");
    // A saved item deleted is gone from the books, not merely from the list.
    grid.click(1, "Názvy zboží a služeb");
    user.click("Zruší aktuální řádek.").yes("Smazat aktuální položku ?");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_FALSE(books.vstup.where(Vstup::Znar == "Hoblování").exists());
    user.page("Příprava").fill("Odběratel:", "2001");
    // Without its last row the table gets a blank one, and what is typed next goes into it.
    grid.click(0, "Názvy zboží a služeb");
    user.click("Zruší řádek.");
    EXPECT_EQ(grid.count(), 1);
    grid.fill(0, "Názvy zboží a služeb", "Montage");
    grid.fill(0, "Množství", "4");
    grid.fill(0, "Cena/Jm", "200");
    grid.fill(0, "%", "20");
    // Unlike the foreign invoice, the preparation shows amounts with tax: 4 × 200 = 800, and with
    // 20 % added 960.
    EXPECT_EQ(grid.cell(0, "Částka"), "960,00");
    expectParts(user.click("Tisk proformafaktury.").printed(),
                {"PROFORMA FAKTURA - NENÍ DAŇ.DOKLADEM !", "20120320", "960,00 Kč"});
    user.click("Uložení pro fakturaci.").ok("Položky byly přidány k fakturaci");
    EXPECT_EQ(books.vstup.where(Vstup::Zcfm == 2001).count(), 1);
    user.page("Uloženo").click("Nahraje z uložených.").yes("Vrátit uložené položky zpět do přípravy ?");
    user.ok("Položky nahrány z uložených dat");
    // Loading back moves the items: those of customer 2001 leave vstup, so that saving again does
    // not double them, and those of customer 1002 stay. The items are unsaved once more, so
    // leaving the form asks.
    EXPECT_FALSE(books.vstup.where(Vstup::Zcfm == 2001).exists());
    EXPECT_TRUE(books.vstup.where(Vstup::Zcfm == 1002).exists());
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
}

// Both directions are tried with nothing to move. Saving a blank row must add nothing to vstup,
// and loading back for a customer without saved items must not clear the table that is being
// filled in.
TEST_F(DocumentForms, ThePreparationSavesAndLoadsBackNothingWithoutSayingItDid)
{
    // A blank row alone is no item: nothing is told as added.
    run("tifaktd").fill("Odběratel:", "1002");
    user.click("Uložení pro fakturaci.").ok("Není zadána žádná položka");
    EXPECT_FALSE(books.vstup.all().exists());
    // With nothing saved for the customer, loading back keeps what is being typed.
    grid.fill(0, "Názvy zboží a služeb", "Řezivo");
    user.page("Uloženo").click("Nahraje z uložených.").ok("Není zadána žádná položka");
    user.page("Příprava");
    EXPECT_EQ(grid.cell(0, "Názvy zboží a služeb"), "Řezivo");
    user.click("Uložení pro fakturaci.").ok("Položky byly přidány k fakturaci");
    EXPECT_EQ(books.vstup.where(Vstup::Zcfm == 1002).count(), 1);
    // The items have been handed over to vstup and nothing unsaved is left, so Escape ends the
    // form without a question.
    user.press(Qt::Key_Escape).finish();
}

// The row buttons are clicked with the mouse, which could take the keyboard focus away from the
// table. It has to return there after both inserting and deleting, so that typing can go on in the
// items.
TEST_F(DocumentForms, TheRowButtonsOfAPenaltyATaxCorrectionAndAPreparationLeaveTheKeysInTheirTable)
{
    for (const auto& [command, insert, remove, asks] :
         {std::tuple("tifaktp", "Vložit řádek před aktuální", "Vymyzat řádek z tabulky", true),
          std::tuple("tifakti", "", "smazat řádek", true),
          std::tuple("tifaktd", "Vloží řádek před aktuální.", "Zruší řádek.", false)}) {
        run(command);
        grid.click(0);
        // The test looks at the first character of the caption, so an entry with an empty one
        // skips the inserting and checks the deleting alone.
        if (*insert) {
            user.click(insert);
            EXPECT_TRUE(grid.hasFocus()) << command;
        }
        user.click(remove);
        EXPECT_TRUE(grid.hasFocus()) << command;
        user.press(Qt::Key_Escape);
        if (asks)
            user.yes("Přejete si tento doklad stornovat ?");
        user.finish();
    }
}
} // namespace

} // namespace obrix::issuing
