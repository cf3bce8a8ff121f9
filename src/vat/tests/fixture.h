#pragma once

#include "framework/ui/form_window.h"
#include "posting/rules/vat_split.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "vat/commands.h"

#include <QMessageBox>

namespace obrix::vat {

/// March 2012 with the rates 14 % and 20 %, in a company whose name tries the XML writer.
class VatTest : public test::FormTest {
protected:
    VatTest()
    {
        test::useUsualSetting(books);
        books.dod.edit([](Dod& company) {
            company.ddic = "CZ12345678";
            company.dtlf = "555 123";
        });
        books.dodn.edit([](Dodn& names) {
            names.dphtyp = "P";
            names.dphpoj = "Žluťák & \"syn\" <Ω>";
            names.dphpod = "s.r.o.";
            names.dphfu = "Brno I";
            names.dphcfu = "451";
            names.dphobe = "Brno";
            names.dphuli = "Údolní";
            names.dphcp = "12";
            names.dphpsc = "602 00";
        });
    }

    /// An invoice of the side that the kind's first letter suggests.
    Faktury addInvoice(const posting::VatSplit& split, Faktury invoice = {})
    {
        invoice.vat() = split;
        invoice.smefa = split.kind.startsWith('A') ? "D" : "O";
        invoice.casfa = split.base0 + split.base1 + split.base2 + split.vat1 + split.vat2;
        return test::addInvoice(books, invoice);
    }

    /// Runs an output of the VAT dialog.
    test::User& output(const QString& name, const QString& kind = "Řádné")
    {
        if (!isOpen_)
            user.run(addCommands, "t0dane");
        isOpen_ = true;
        return user.click(name).click(kind).click("tisk");
    }

    /// Saves a filing through its button, has it judged as XML, and gives its bytes.
    QByteArray filed(const QString& button = "vytvořit soubor XML")
    {
        const QString path = startFolder / "EXPORT/filing.xml";
        user.click(button).pick(path);
        const auto* box = qobject_cast<QMessageBox*>(ui::frontWindow());
        EXPECT_TRUE(box && box->iconPixmap().isNull()) << "the box of the new file shows no icon";
        user.ok("Byl vytvořen soubor " + path + '.');
        EXPECT_EQ(test::runProgram("xmllint", {"--xpath", "string(//VetaP/@zkrobchjm)", path}).trimmed().left(18),
                  "Žluťák & \"syn\" <Ω>");
        return test::readFile(path);
    }

private:
    bool isOpen_ = false;
};

inline auto Holds(const char* text)
{
    return testing::ResultOf([](const QByteArray& bytes) { return bytes.toStdString(); }, testing::HasSubstr(text));
}

} // namespace obrix::vat
