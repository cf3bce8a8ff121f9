/*
 * Lets a button's action fail inside two nested forms and checks what each way out of the error
 * window leaves behind. failTwoFormsDeep opens the outer form, then the inner one, whose action
 * throws FileError in the middle of a transaction; each test then takes a different exit. The list
 * reached tells which code after a form's run was still executed, and the count of hlaknif tells
 * whether the transaction was undone.
 */
#include "framework/formats/code_page.h"
#include "framework/ui/forms.h"
#include "support/core/files.h"
#include "support/core/stand_in.h"
#include "support/ui/user.h"

#include <QTimer>

namespace obrix::ui {
namespace {

struct ErrorFormTest : test::FormTest {
    // "hook" is added after the inner form has run and "command" after the outer one, so an empty
    // list means that both were left without running on.
    QStringList reached;

    /// A command whose form opens a second one, in which an action fails half way.
    void failTwoFormsDeep()
    {
        user.expectsErrors = true;
        user.start([&] {
            Form outer(books, "Vnější");
            outer.buttons(button("dál", [&] { innerForm(); }), closeButton());
            outer.run();
            reached << "command";
        });
        user.click("dál").click("ulož");
    }

    void innerForm()
    {
        Form inner(books, "Vnitřní");
        inner.buttons(okButton("ulož", [&] {
            books.transaction([&] {
                // Written before the throw on purpose: the record must be gone afterwards, which
                // proves the rollback.
                books.hlaknif.append({});
                throw FileError("/data/ucto/CIS/obrix.db", "na disku není dost místa.", "database or disk is full");
            });
        }));
        inner.run();
        reached << "hook";
    }
};

TEST_F(ErrorFormTest, GoingOnAbandonsOnlyTheAction)
{
    failTwoFormsDeep();
    // The user reads the reason in Czech alone; the database's own words are kept in the log.
    EXPECT_TRUE(user.sees("Popis chyby: Soubor /data/ucto/CIS/obrix.db: na disku není dost místa."));
    EXPECT_FALSE(user.sees("database or disk is full"));
    EXPECT_TRUE(formats::decode(test::readFile(startFolder / "chyby.!!!"))
                    .contains("na disku není dost místa. (database or disk is full) PROGRAM: "));
    EXPECT_TRUE(user.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(user.has("Připraví e-mail s chybovým hlášením"));
    user.press(Qt::Key_Escape);
    EXPECT_EQ(user.title(), "Vnitřní");
    EXPECT_EQ(books.hlaknif.count(), 0);
    // The first Escape closes the inner form and the second the outer one, hence "hook" before
    // "command".
    user.press(Qt::Key_Escape, 2).finish();
    EXPECT_THAT(reached, testing::ElementsAre("hook", "command"));
}

TEST_F(ErrorFormTest, EndingLeavesEveryFormAndRunsNothingMore)
{
    failTwoFormsDeep();
    user.click("UKONČIT PROGRAM").finish();
    EXPECT_TRUE(station.ended);
    EXPECT_THAT(reached, testing::IsEmpty());
}

TEST_F(ErrorFormTest, AQuitOfTheApplicationGoesOnAndLeavesEveryForm)
{
    failTwoFormsDeep();
    // The exit arrives while the error window is waiting for an answer. It counts as going on, so
    // the program is not marked as ended, yet the forms are left as if it were.
    user.act([] { QCoreApplication::exit(0); }).finish();
    // Waits work again once the application's own loop has run.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_FALSE(station.ended);
    EXPECT_TRUE(
        formats::decode(test::readFile(startFolder / "chyby.!!!")).trimmed().endsWith("POKRAČOVÁNÍ V PROGRAMU"));
    EXPECT_EQ(books.hlaknif.count(), 0);
    EXPECT_THAT(reached, testing::IsEmpty());
}

TEST_F(ErrorFormTest, MailsTheReportWhereThatIsSetUp)
{
    // Takes the place of xdg-email and records its calls, so it must exist before the button is
    // clicked.
    const test::StandIn mail("xdg-email");
    station.nast_eml_chyby = false;
    station.nast_eml_prg = "podpora@example.com";
    failTwoFormsDeep();
    // Preparing the mail does not close the error window; going on is still a separate click, and
    // the two forms are closed after it.
    user.click("Připraví e-mail s chybovým hlášením").click(" POKRAČOVAT").press(Qt::Key_Escape, 2).finish();
    ASSERT_EQ(mail.calls().size(), 1);
    const test::StandIn::Mail sent = mail.calls()[0].mail();
    EXPECT_EQ(sent.to, "podpora@example.com");
    EXPECT_THAT(sent.subject, testing::ElementsAre("Ohlášení chyby v programu OBRIX"));
    ASSERT_EQ(sent.body.size(), 1);
    EXPECT_THAT(sent.body[0].toStdString(),
                testing::StartsWith("Program OBRIX9\r\nVerze programu: 6.80\r\nČíslo chyby: "));
}

} // namespace
} // namespace obrix::ui
