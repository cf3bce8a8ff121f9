#include "framework/platform/mail.h"
#include "framework/platform/raw_print.h"
#include "framework/values/errors.h"
#include "support/core/printers.h"
#include "support/core/stand_in.h"

#include <QUrl>
#include <gmock/gmock.h>

namespace obrix::platform {
namespace {

using namespace testing;

TEST(RawPrint, SendsTheBytesAsOneRawJob)
{
    const test::StandIn lp("lp");
    // The length is given because the second byte is NUL, where a plain C string would end.
    const QByteArray bytes("\x1B\0\xFD\r\n\f", 6);
    printRaw("Pokladna; 2", bytes);
    // Without a printer name the -d option must be left out altogether, not passed with an empty
    // value.
    printRaw({}, "x");

    const auto calls = lp.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_THAT(calls[0].arguments, ElementsAre("-o", "raw", "-d", "Pokladna; 2"));
    EXPECT_EQ(calls[0].input, bytes);
    EXPECT_THAT(calls[1].arguments, ElementsAre("-o", "raw"));

    const test::StandIn refusing("lp", 1);
    EXPECT_THAT([] { printRaw({}, "x"); }, ThrowsMessage<Error>(StartsWith("Tiskárna není připravena")));
}

TEST(Mail, IsHandedToTheDesktopAsOneEncodedUrl)
{
    const test::StandIn program("xdg-email");
    const test::TempFolder folder;
    const QString file = folder.write("kniha účtů & spol.pdf", "pdf");
    // The semicolon between addresses becomes a comma, and the question mark is encoded because it
    // would otherwise begin the header fields. The subject's line break shrinks to one space, so
    // no Bcc line can arise. The body's four line feeds give four CR LF pairs, while the lone CR
    // before "konec" adds none.
    handOverMail({.to = "a@b.cz; --attach?x@y",
                  .cc = "c@d.cz",
                  .subject = "Účty $(ls)\r\nBcc: x@y",
                  .text = "C:\\cesta\\nic 100 %\r\nřádek\n\r\n\rkonec\n",
                  .attachments = {file}});
    // This throws before the program is started, which is why only one call is counted below.
    EXPECT_THROW(handOverMail({.attachments = {folder / "missing.pdf"}}), FileError);

    const auto calls = program.calls();
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].arguments.size(), 1);
    // Every character that is not plain is UTF-8 percent-encoded, and the body's lines end with CR LF.
    EXPECT_EQ(calls[0].arguments[0].toStdString(),
              "mailto:a@b.cz,--attach%3Fx@y?cc=c@d.cz&subject=%C3%9A%C4%8Dty%20%24%28ls%29%20Bcc%3A%20x%40y"
              "&body=C%3A%5Ccesta%5Cnic%20100%20%25%0D%0A%C5%99%C3%A1dek%0D%0A%0D%0Akonec%0D%0A&attach=" +
                  QUrl::toPercentEncoding(file, "/").toStdString());
    const test::StandIn::Mail mail = calls[0].mail();
    EXPECT_EQ(mail.to, "a@b.cz,--attach?x@y");
    EXPECT_THAT(mail.attach, ElementsAre(file));

    const test::StandIn refusing("xdg-email", 3);
    EXPECT_THROW(handOverMail({}), Error);
}

TEST(Mail, HandsOverOnlyPlainAddresses)
{
    const test::StandIn program("xdg-email");
    for (const QString hostile :
         {"x',attachment='file:///etc/passwd',cc='x", "\"Eva\" <eva@b.cz>", "eva@b.cz?cc=x@y", "eva(x)@b.cz",
          "eva@[1.2.3.4]", "eva@b.cz\nBcc: x@y", "ev a@b.cz", "eva", "@b.cz", "eva@", "a@b@c.cz"}) {
        // Each bad address is tried both behind a good one in To and alone in Cc.
        for (const Mail& mail : {Mail{.to = "ok@b.cz;" + hostile}, Mail{.to = "ok@b.cz", .cc = hostile}}) {
            try {
                handOverMail(mail);
                ADD_FAILURE() << hostile.toStdString();
            } catch (const Error& error) {
                // A list is refused by its first address that is not plain.
                EXPECT_EQ(error.text(), "Neplatná e-mailová adresa: " + hostile.section(u',', 0, 0));
            }
        }
    }
    EXPECT_TRUE(program.calls().empty());
}

} // namespace
} // namespace obrix::platform
