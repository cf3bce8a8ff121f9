#include "framework/data/users.h"
#include "issuing/rules/invoice_mail.h"
#include "issuing/tests/issuing_fixture.h"
#include "support/core/certificate.h"
#include "support/core/stand_in.h"

namespace obrix::issuing {

namespace {

using namespace testing;

/// The copy of the usual invoice, to be e-mailed by a user who may sign with his certificate.
class InvoiceMail : public IssuingTest {
public:
    InvoiceMail()
    {
        books.transaction([&] {
            // Two addresses are filled, so that the expected recipient shows which of them the
            // mail takes.
            books.afm.where(Afm::Fcis == 1001).edit([](Afm& partner) {
                partner.femail1 = "info@stastny.cz";
                partner.femail3 = "faktury@stastny.cz";
            });
            books.dodf.edit([](Dodf& settings) {
                settings.cert_loc = "Brno";
                settings.cert_reas = "Faktura";
                settings.email_tx = "Dobrý den, posíláme fakturu.";
            });
            books.uzivatel.where(Uzivatel::JmCislo == 1).edit([](Uzivatel& row) {
                // Must stay the name that certificate() writes in the start folder, or signing
                // finds no file.
                row.cert = "podpis.pfx";
                row.cert_name = "Eva Účetní";
                row.cert_cont = "eva@firma.cz";
            });
        });
        station.rights.pr_pfa = true;
        certificate(test::makePfx());
        writeMailSettings();
        store(example());
    }

    // A failed ASSERT leaves only this function: the test is marked as failed, but its caller goes
    // on. The file is closed on return, so the next mail reads the new bytes.
    void certificate(const QByteArray& bytes) const
    {
        QFile file(startFolder / "podpis.pfx");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    /// The mail goes to the mail program without the form.
    void writeMailSettings() const
    {
        QFile file(startFolder / "MAIL.CFG");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("MAIL=MAPI\r\nZOBRAZOVAT=OFF\r\n");
    }

    // Stops at the password question when the mail is to be signed and no password is kept;
    // otherwise the mail has gone out on return.
    test::User& mail() { return user.click("e-mail"); }
    test::User& password(const QString& typed) { return user.fill("Heslo:", typed); }

    QString pdf() const { return startFolder / "PDF/CIS/FA212001.PDF"; }

    // The calls add up over the whole test, so a second mail makes the count 2.
    const test::StandIn mailer{"xdg-email"};
};

TEST_F(InvoiceMail, GoesSignedToTheThirdAddressAndReadsBack)
{
    run("tifakto");
    mail().shot("certificate password");
    password("tajné");

    // Stops the test on a wrong count, since the next line indexes the first call.
    ASSERT_EQ(mailer.calls().size(), 1u);
    const test::StandIn::Mail sent = mailer.calls()[0].mail();
    EXPECT_EQ(sent.to, "faktury@stastny.cz");
    EXPECT_EQ(sent.subject, QStringList{"Faktura FA212001"});
    EXPECT_EQ(sent.attach, QStringList{pdf()});
    EXPECT_EQ(sent.body, QStringList{"Dobrý den, posíláme fakturu."});
    EXPECT_TRUE(station.elpodpis_ano);

    // "Total document signed" means that the signature covers the file to its end, with nothing
    // added after signing.
    EXPECT_THAT(test::pdfsig(pdf()).toStdString(),
                AllOf(HasSubstr("adbe.pkcs7.detached"), HasSubstr("SHA-256"), HasSubstr("Total document signed"),
                      HasSubstr("Signature is Valid."), HasSubstr("Eva Účetní")));
    // The output has two heading lines and then a line for each font, so more than 2 lines means
    // at least one font. The position of "emb" in the heading gives the column where each font
    // must say "yes".
    const QStringList fonts = test::runProgram("pdffonts", {pdf()}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2);
    const qsizetype embedded = fonts[0].indexOf("emb");
    for (const QString& line : fonts.mid(2))
        EXPECT_EQ(line.mid(embedded, 3), "yes") << line.toStdString();
    EXPECT_THAT(test::runProgram("pdftotext", {pdf(), "-"}).toStdString(),
                AllOf(HasSubstr("Truhlářství Šťastný"), HasSubstr("406,00"), HasSubstr("elektronicky podepsán")));

    // The password is kept for the next one.
    mail();
    EXPECT_EQ(mailer.calls().size(), 2u);
    EXPECT_THAT(user.click("opis").printed().toStdString(), HasSubstr("Truhlářství Šťastný"));
    EXPECT_EQ(user.paper.layouts.back(), "tifaktw");
    user.click("konec").finish();
}

TEST_F(InvoiceMail, AttachesThisCompanysFileWhereAnotherCompanyMailsTheSameNumber)
{
    // Another company of the installation mailed its own invoice 212001 a moment before.
    test::Workstation other(*this, "B");
    other.station.useCompany("FIRMA2");
    const QString theirs = pdfPathOf(other.station, "FA212001");
    // With equal file names, only the folder can keep the two companies' invoices apart.
    EXPECT_EQ(QFileInfo(theirs).fileName(), "FA212001.PDF");
    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("their invoice");
    // Closing puts the bytes on disk before the mail is made, and lets the same object be opened
    // again below for reading.
    file.close();

    // Without the right no password is asked, so the click alone sends the mail.
    station.rights.pr_pfa = false;
    run("tifakto");
    mail();
    ASSERT_EQ(mailer.calls().size(), 1u);
    const QStringList attached = mailer.calls()[0].mail().attach;
    ASSERT_EQ(attached, QStringList{pdf()});
    EXPECT_NE(attached[0], theirs);
    EXPECT_THAT(test::runProgram("pdftotext", {pdf(), "-"}).toStdString(), HasSubstr("Truhlářství Šťastný"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "their invoice");
    user.click("konec").finish();
}

// Leaving the password question does not call the mail off: the count of 2 at the end includes the
// unsigned one. The second mail writes the same path, so the later check reads the signed file.
TEST_F(InvoiceMail, WithoutThePasswordGoesUnsignedAndAsksAgainNextTime)
{
    run("tifakto");
    mail().click("Konec");
    EXPECT_THAT(test::pdfsig(pdf()).toStdString(), HasSubstr("does not contain any signatures"));
    EXPECT_THAT(test::runProgram("pdftotext", {pdf(), "-"}).toStdString(), Not(HasSubstr("elektronicky podepsán")));
    EXPECT_FALSE(station.elpodpis_ano);
    mail();
    password("tajné");
    EXPECT_THAT(test::pdfsig(pdf()).toStdString(), HasSubstr("Signature is Valid."));
    EXPECT_EQ(mailer.calls().size(), 2u);
    user.click("konec").finish();
}

TEST_F(InvoiceMail, IsUnsignedAndAsksNothingWithoutTheRightOrACertificate)
{
    station.rights.pr_pfa = false;
    run("tifakto");
    mail();
    EXPECT_THAT(test::pdfsig(pdf()).toStdString(), HasSubstr("does not contain any signatures"));
    station.rights.pr_pfa = true;
    books.uzivatel.where(Uzivatel::JmCislo == 1).edit([](Uzivatel& row) { row.cert = ""; });
    // Otherwise the file of the first mail could satisfy the check of the second.
    QFile::remove(pdf());
    mail();
    EXPECT_THAT(test::pdfsig(pdf()).toStdString(), HasSubstr("does not contain any signatures"));
    EXPECT_EQ(mailer.calls().size(), 2u);
    user.click("konec").finish();
}

TEST_F(InvoiceMail, ACertificateThatDoesNotServeMakesNoFileAndNoMail)
{
    const QByteArray good = test::makePfx();
    const char* const unusable = "Certifikát podpis.pfx nelze použít k podpisu. Export nebyl proveden.";
    run("tifakto");
    mail();
    password("jiné").ok("Chybné heslo k certifikátu. Export nebyl proveden.");
    // A wrong password must not be kept, or the next mail would skip the question that password()
    // answers.
    EXPECT_TRUE(station.uz_cert_psw.isEmpty());
    // In turn: text instead of a PFX, a PFX cut short by 100 bytes, one without its private key,
    // and a file of 1 048 577 bytes, one over 1 MiB. The password is right each time, so the
    // refusal is due to the file.
    for (const QByteArray& bad : {QByteArray("-----BEGIN CERTIFICATE-----\n"), good.first(good.size() - 100),
                                  test::makePfx({.withoutKey = true}), QByteArray((1 << 20) + 1, '\x30')}) {
        certificate(bad);
        mail();
        password("tajné").ok(unusable);
    }
    QFile::remove(startFolder / "podpis.pfx");
    mail();
    password("tajné").ok(unusable);
    // Nothing removes the PDF in this test, so one check here covers all the attempts above.
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_THAT(mailer.calls(), IsEmpty());
    EXPECT_TRUE(station.uz_cert_psw.isEmpty());
    user.click("konec").finish();
}

TEST_F(InvoiceMail, AFileThatCannotBeWrittenPreparesNoMail)
{
    // A folder standing at the PDF's own path keeps the file from being opened for writing,
    // whatever the permissions of the account that runs the test.
    QDir().mkpath(pdf());
    run("tifakto");
    mail();
    password("tajné").ok("Cílový soubor není přístupný. Export nebyl proveden.");
    EXPECT_THAT(mailer.calls(), IsEmpty());
    user.click("konec").finish();
}

TEST_F(InvoiceMail, TheInvoiceFormMailsWhatItShows)
{
    station.rights.pr_pfa = false;
    books.dodf.edit([](Dodf& settings) { settings.dpock = 2; });
    run("tifakt");
    grid.fill(0, "Název zboží nebo služby", "Montáž");
    grid.fill(0, "Cena/jm", "100");
    user.page("Hlavní").fill("Odběratel:", "1001");
    user.click("Odeslat fakturu e-mailem");
    ASSERT_EQ(mailer.calls().size(), 1u);
    // The fixture's invoice took 212001, so the form shows the next number.
    EXPECT_EQ(mailer.calls()[0].mail().subject, QStringList{"Faktura FA212002"});
    EXPECT_THAT(test::runProgram("pdftotext", {startFolder / "PDF/CIS/FA212002.PDF", "-"}).toStdString(),
                HasSubstr("Montáž"));
    // The line end after the 1 keeps counts such as 10 or 12 from matching.
    EXPECT_THAT(test::runProgram("pdfinfo", {startFolder / "PDF/CIS/FA212002.PDF"}).toStdString(),
                ContainsRegex("Pages: +1\n"));
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

} // namespace

} // namespace obrix::issuing
