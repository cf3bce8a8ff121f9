#include "framework/platform/mail.h"
#include "framework/platform/raw_print.h"
#include "framework/values/errors.h"
#include "support/core/printers.h"
#include "support/core/stand_in.h"

#include <gmock/gmock.h>

namespace obrix::platform {
namespace {

using namespace testing;

TEST(RawPrint, SendsTheBytesAsOneRawJob)
{
    const test::StandIn lp("lp");
    const QByteArray bytes("\x1B\0\xFD\r\n\f", 6);
    printRaw("Pokladna; 2", bytes);
    printRaw({}, "x");

    const auto calls = lp.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_THAT(calls[0].arguments, ElementsAre("-o", "raw", "-d", "Pokladna; 2"));
    EXPECT_EQ(calls[0].input, bytes);
    EXPECT_THAT(calls[1].arguments, ElementsAre("-o", "raw"));

    const test::StandIn refusing("lp", 1);
    EXPECT_THROW(printRaw({}, "x"), Error);
}

TEST(Mail, IsHandedToTheDesktop)
{
    const test::StandIn program("xdg-email");
    const test::TempFolder folder;
    const QString file = folder.write("kniha účtů.pdf", "pdf");
    handOverMail({.to = "a@b.cz; --attach?x@y", .subject = "Účty $(ls)", .text = "a\nb", .attachments = {file}});
    EXPECT_THROW(handOverMail({.attachments = {folder / "missing.pdf"}}), FileError);

    const auto calls = program.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_THAT(calls[0].arguments, ElementsAre("--utf8", "--subject", "Účty $(ls)", "--body", "a\nb", "--attach", file,
                                                "mailto:a@b.cz,--attach%3Fx@y"));

    const test::StandIn refusing("xdg-email", 3);
    EXPECT_THROW(handOverMail({}), Error);
}

TEST(Mail, HandsOverOnlyPlainAddresses)
{
    const test::StandIn program("xdg-email");
    for (const QString hostile :
         {"x',attachment='file:///etc/passwd',cc='x", "\"Eva\" <eva@b.cz>", "eva@b.cz?cc=x@y", "eva(x)@b.cz",
          "eva@[1.2.3.4]", "eva@b.cz\nBcc: x@y", "ev a@b.cz", "eva", "@b.cz", "eva@", "a@b@c.cz"}) {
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
