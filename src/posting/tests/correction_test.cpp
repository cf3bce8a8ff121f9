/*
 * Tests the dialog that corrects the journal lines of a document, and the functions groupsOf,
 * loadGroup and saveGroup that do such work without a window. The fixture leaves a receipt with
 * two groups of lines, its own posting and its pairing with an invoice. Tests of the dialog start
 * it with open and then work in the list of groups and in the rows of the chosen group as a user
 * would. The other tests load a Correction, replace its rows and save it, some changing the
 * company's periods in between. Results are read back from the journal as well as from the screen.
 */
#include "posting/forms/correction_form.h"
#include "posting/rules/closing.h"
#include "posting/tests/form_fixture.h"
#include "support/ui/screen_text.h"

#include <QApplication>
#include <QTest>

namespace obrix::posting {
namespace {

using test::journalOf;
using testing::ElementsAre;

/// A receipt of 1,000 of which 600 paid an invoice and 400 went to revenues.
struct Correcting : PostingForms {
    // The members below are initialised before this body runs, so the invoice and the receipt are
    // already stored here. The pairing comes first: it takes 600 of the 1,000 and leaves the 400
    // that are posted next.
    Correcting()
    {
        pair(Payment::of(receipt), invoice);
        // The pairing changed the stored receipt, so the payment is read again; one made from the
        // member would still show the state before it.
        const Payment rest = reread(books, Payment::of(receipt));
        postPayment(books, rest, prePostPayment(books, rest, 400), Period(201203), zamkni_hkf(books, "P"));
    }

    void open(const CorrectedDocument& document)
    {
        // The document is captured by copy. The dialog stays open after this method returns, while
        // the argument is often a temporary that dies with the call.
        user.start([this, document] { opruct(books, document); });
    }
    // The lines without a Styp: the posting of 400, but not the lines that the pairing with the
    // invoice made.
    QStringList ownLines() { return journalOf(books, Hlaknif::Styp == ""); }

    Faktury invoice = test::addInvoice(books, {.casfa = 600});
    Pokladna receipt = test::addCashDocument(books, 1000, {.nazpo = "Tržba"});
    // The window has two grids: number 0 lists the groups of lines, number 1 shows the lines of
    // the chosen group.
    test::GridUser groups{user, 0}, rows{user, 1};
};

TEST_F(Correcting, RewritesAddsAndDeletesTheLinesOfOneGroup)
{
    station.datum = QDate(2012, 3, 20);
    open(CorrectedDocument::of(books, receipt));
    EXPECT_THAT(groups.column("Popis"), ElementsAre("zaúčtování", "FO-OF-1"));

    // Debit stays at 400 while credit falls to 300, so saving is refused with a difference of 100
    // and the dialog stays open with the typed value.
    rows.fill(1, "Dal", "300").click("uložit").ok("Rozdíl ve stranách MD-DAL 100,00");
    // Down on the last row adds a new one, which takes the account typed next.
    user.press(Qt::Key_Down).type("64800").shot("correction");
    // With 0 on the debit side the missing 400 - 300 = 100 is stored on the credit side, though
    // the test never types it.
    rows.fill(2, "Má dáti", "0").click("uložit").ok("Zaúčtování bylo uloženo");
    EXPECT_THAT(ownLines(),
                ElementsAre("2012/03 21100 MD 400,00", "2012/03 60200 DAL 300,00", "2012/03 64800 DAL 100,00"));
    // The focus is back in the list of groups after saving; the Down key further below relies on
    // it to move to the next group.
    EXPECT_TRUE(groups.hasFocus());

    // Row 1 is the line on 60200. Once it is gone the line on 64800 moves up to row 1, and its 100
    // must become 400 to balance the debit again.
    rows.click(1).click("Vymazat aktuální řádek");
    rows.fill(1, "Dal", "400").click("uložit").ok("Zaúčtování bylo uloženo");
    user.press(Qt::Key_Down);
    EXPECT_THAT(rows.column("Účet"), ElementsAre("21100", "31100"));
    user.press(Qt::Key_Escape).finish();

    EXPECT_THAT(ownLines(), ElementsAre("2012/03 21100 MD 400,00", "2012/03 64800 DAL 400,00"));
    // The rewritten and the added line both carry the station's date, set before the dialog was
    // opened, and the receipt's text as their note.
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dat == station.datum && Hlaknif::Pozn == "Tržba").count(), 2);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(Correcting, ShowsAllColumnsOfTheLinesWithTheTotalsUnderTheirColumns)
{
    // Both settings add a column, so this is the widest form of the grid.
    configure([](Dod& company) { company.ed_pozn = company.dsparzn = true; });
    open(CorrectedDocument::of(books, receipt));
    QTableView& lines = gridWith("Zakázka");
    // All the columns, the note's 30 characters among them, fit the screen of the smallest laptop; a narrower screen
    // scrolls them.
    if (lines.screen()->availableGeometry().width() >= 1366) {
        EXPECT_FALSE(lines.horizontalScrollBar()->isVisible());
    }
    // The box with the debit total must start exactly where its column starts on the screen.
    EXPECT_EQ(offsetFromColumn("400,00", "Má dáti"), 0);
    // Index 1 is a position on the screen, which logicalIndex turns into the model's section.
    // Widening a column shifts those after it, and the totals have to follow.
    lines.horizontalHeader()->resizeSection(lines.horizontalHeader()->logicalIndex(1), 120);
    // Lets pending layout events run; measured before them, the box could still stand at its old
    // place.
    QApplication::processEvents();
    EXPECT_EQ(offsetFromColumn("400,00", "Má dáti"), 0);
    user.press(Qt::Key_Escape).finish();
}

/// The width at which the first window of that title was first painted.
class FirstPaint : public QObject {
public:
    // A filter on the application sees the events of windows that do not exist yet, which is why
    // the object can be made before the dialog. QObject's destructor takes the filter off again.
    explicit FirstPaint(QString title) : title_(std::move(title)) { qApp->installEventFilter(this); }
    int width = 0;

protected:
    // Runs for the events of all objects in the main thread, so the cheap tests come first.
    // Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        // A width of 0 means that nothing was painted yet; once it is set, later paints leave it
        // alone. Child widgets are passed over by isWindow.
        if (width == 0 && event->type() == QEvent::Paint && widget && widget->isWindow() &&
            widget->windowTitle() == title_)
            width = widget->width();
        return false;
    }

private:
    QString title_;
};

TEST_F(Correcting, OpensAtTheWidthItKeeps)
{
    // Without and with the two optional columns, since they change the width the grid needs.
    for (const bool notes : {false, true}) {
        configure([&](Dod& company) { company.ed_pozn = company.dsparzn = notes; });
        // It has to exist before the dialog opens, or the first paint would be missed. A new one
        // in each pass starts again from 0.
        const FirstPaint painted("Předkontace");
        open(CorrectedDocument::of(books, receipt));
        // Keeps handling events for 200 ms, so that a resize following the first paint would show
        // up in the comparison.
        QTest::qWait(200);
        EXPECT_EQ(painted.width, user.window().width()) << notes;
        user.press(Qt::Key_Escape).finish();
    }
}

// On a narrower screen the lines scroll beside the list, and the window stays on the screen.
TEST(CorrectingScaled, FitsTheLaptopsScreenAtAQuarterLargerScale)
{
    // Read as a test filter, the pattern wants a dot right after "Correcting", so it does not
    // match this suite, CorrectingScaled, which would otherwise start itself again.
    EXPECT_EQ(test::failuresOnAScaledScreen("Correcting.*"), "");
}

TEST_F(Correcting, ShowsTheWholeNoteAndCtrlEnterStoresNeitherFromItNorFromThePeriod)
{
    configure([](Dod& company) { company.ed_pozn = true; });
    open(CorrectedDocument::of(books, receipt));
    // As wide as any 30 digits, as every column of text is.
    const QString note(30, u'0');
    rows.fill(1, "Poznámka", note);
    QTableView& lines = gridWith("Poznámka");
    // The note is the last column on the screen; logicalIndex gives the section that stands there.
    const int column = lines.horizontalHeader()->logicalIndex(lines.horizontalHeader()->count() - 1);
    EXPECT_GE(lines.columnWidth(column), lines.fontMetrics().horizontalAdvance(note));

    for (const char* head : {"Poznámka", "Období"}) {
        rows.click(1, head).press(Qt::CTRL | Qt::Key_Return);
        EXPECT_EQ(user.message(), "") << head;
    }
    // From the account column the same keys do store the same rows, so it was the column that held
    // them back above.
    rows.click(1, "Účet").press(Qt::CTRL | Qt::Key_Return).ok("Zaúčtování bylo uloženo");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Correcting, WritesNothingOverWhatAnotherStationLockedMeanwhile)
{
    const QStringList before = ownLines();
    open(CorrectedDocument::of(books, receipt));
    rows.fill(1, "Účet", "64800");
    // Locks the stored lines behind the open dialog's back, after it has loaded them as
    // changeable.
    lockLines(books, linesOf(Book::Cash));
    user.click("uložit").ok("mezitím změnil jiný uživatel");
    EXPECT_EQ(ownLines(), before);
    // The refused input is dropped and the row shows the stored 60200 again, with nothing left as
    // typed.
    rows.click(1);
    EXPECT_EQ(rows.current("Účet"), "60200");
    EXPECT_FALSE(rows.typed());
}

TEST_F(Correcting, OffersOnlyANewGroupOnceThePeriodIsLocked)
{
    configure([](Dod& company) {
        // With 2012/03 locked, the receipt's existing groups can only be looked at, and a new
        // group falls into 2012/04.
        company.dobdp = Period(201204);
        company.dobdzp = Period(201203);
    });
    open(CorrectedDocument::of(books, receipt));
    EXPECT_EQ(groups.rows().back(), "2012/04|nový pohyb");
    EXPECT_FALSE(user.isEnabled("uložit"));
    // Down on the last row would add a line in a group open to changes; here the count stays at 2.
    rows.click(1).press(Qt::Key_Down);
    EXPECT_EQ(rows.count(), 2);

    // Row 2 of the list is the new group, after the posting and the pairing. The amount of its
    // second line is not typed: it becomes -400 on the debit side, which balances the 400 above
    // it.
    groups.click(2).press(Qt::Key_Return).type("60200").enter("400").press(Qt::Key_Down).type("64800");
    user.press(Qt::CTRL | Qt::Key_Return).ok("Zaúčtování bylo uloženo");
    EXPECT_THAT(journalOf(books, Hlaknif::Obdobi == Period(201204)),
                ElementsAre("2012/04 60200 MD 400,00", "2012/04 64800 MD -400,00"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(Correcting, ChangesOnlySaldoLinesInTheSaldoView)
{
    const auto document = CorrectedDocument::saldoOf(books, invoice);
    auto found = groupsOf(books, document);
    // Stops the test here if the count differs, because found[1] is used below.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "PP-P1-1");
    // The lines of the payment are flagged as locked in the invoice's saldo view.
    EXPECT_TRUE(std::ranges::all_of(loadGroup(books, document, found[0]).rows, &Doklad::zamk));

    Correction correction = loadGroup(books, document, found[1]);
    correction.rows = {{.ucet = 54800, .md = 5}, {.ucet = 64800, .dal = 5}};
    ASSERT_TRUE(saveGroup(books, document, found[1], correction));
    // The new lines name no document of their own; Sid ties them to the invoice.
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Did == "" && Hlaknif::Sid == invoice.id).count(),
              2);
    EXPECT_EQ(groupsOf(books, document).front().text, "UC-  -0");
}

TEST_F(Correcting, GivesNewLinesTheItemOfASplitDocumentAndMindsAClosingInBetween)
{
    // The document carries item number 2, which the rows below do not mention; saving has to take
    // it from the document.
    const auto document = CorrectedDocument::of(books, test::addCashDocument(books, 5, {.dpor = 2}));
    const LineGroup group = groupsOf(books, document).at(0);
    Correction correction = loadGroup(books, document, group);
    correction.rows = {{.ucet = 21100, .md = 5}, {.ucet = 64800, .dal = 5}};

    // The period is locked after the group was loaded. saveGroup reports that by returning false,
    // and the same correction is stored once the lock is back at 2012/02.
    configure([](Dod& company) { company.dobdzp = Period(201203); });
    EXPECT_FALSE(saveGroup(books, document, group, correction));
    configure([](Dod& company) { company.dobdzp = Period(201202); });
    EXPECT_TRUE(saveGroup(books, document, group, correction));
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dpor == 2).count(), 2);
}

TEST_F(Correcting, SavingRefusesWhatTheDialogRefusesAndCompletesTheCentre)
{
    useCentresAndJobs();
    const auto document = CorrectedDocument::of(books, test::addCashDocument(books, 5));
    const LineGroup group = groupsOf(books, document).at(0);
    Correction correction = loadGroup(books, document, group);
    // Tries to save the rows and gives the text of the refusal. The text is also empty when
    // saveGroup returns false, so the last case below looks at the stored line as well.
    const auto refusalOf = [&](std::vector<Doklad> rows) {
        correction.rows = std::move(rows);
        try {
            (void)saveGroup(books, document, group, correction);
        } catch (const Refusal& refusal) {
            return refusal.text();
        }
        return QString();
    };
    const QStringList before = journalOf(books);

    // The account went from the chart, or the job was closed, after the dialog had checked the rows.
    EXPECT_EQ(refusalOf({{.ucet = 21100, .md = 5}, {.ucet = 99900, .dal = 5}}), "Neexistující účet 99900 .");
    EXPECT_EQ(refusalOf({{.ucet = 21100, .md = 5}, {.ucet = 51800, .str = 100, .zak = "Z", .dal = 5}}),
              "Neexistující nebo uzavřená zakázka Z          .");
    // 5 on the debit side against 4 on the credit side leaves 1.
    EXPECT_EQ(refusalOf({{.ucet = 21100, .md = 5}, {.ucet = 64800, .dal = 4}}), "Rozdíl ve stranách MD-DAL 1,00 .");
    EXPECT_EQ(journalOf(books), before);

    // Account 211 takes no centre, so the 100 given for it is replaced by the company's centre
    // 999.
    EXPECT_EQ(refusalOf({{.ucet = 21100, .str = 100, .md = 5}, {.ucet = 51800, .str = 100, .zak = "A", .dal = 5}}), "");
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Did == document.key.id && Hlaknif::Ucet == 21100).rows().at(0).str, 999);
}

TEST_F(Correcting, SaysWhyThereIsNothingToShow)
{
    open(CorrectedDocument::saldoOf(books, test::addInvoice(books, {.casfa = 1})));
    user.ok("Neproběhla žádání úhrada.").finish();
    // The fiscal year begins with 2012/01, so an item of 2011/12 lies one month before it.
    open(CorrectedDocument::of(books, test::addBankItem(books, 1, {.obdpl = Period(201112)})));
    user.ok("Doklad nepatří do tohoto hospodářského roku.").finish();
    open(CorrectedDocument::of(books, test::addBankItem(books, 1)));
    // A document without a posting only raises a question; after a yes the dialog opens with the
    // new group alone.
    user.yes("Doklad není předkontován.");
    EXPECT_THAT(groups.rows(), ElementsAre("2012/03|nový pohyb"));
}

} // namespace
} // namespace obrix::posting
