#pragma once

#include "issuing/commands.h"
#include "issuing/rules/issue_store.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QLineEdit>
#include <QStyle>

#include <gmock/gmock.h>

namespace obrix::issuing {

/// How wide `box` must be to show `text` whole: the text, the frame and the room that a line keeps beside its text on
/// either side.
inline int widthToShow(const QLineEdit& box, const QString& text)
{
    return box.fontMetrics().horizontalAdvance(text) +
           2 * (box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) + 2);
}

/// A VAT payer of 2012 at 14 % and 20 %, prices without VAT, VAT rounded up to tenths and totals to whole crowns,
/// issuing from number 212001 with posting; price-list item 1 earns on 60400, and partner 1001 is a joinery's
/// customer.
class IssuingTest : public test::FormTest {
public:
    IssuingTest()
    {
        test::useUsualSetting(books);
        books.transaction([&] {
            books.dodf.edit([](Dodf& settings) {
                settings.dfak = 212001;
                settings.ddrf = "OF";
                settings.dddf = "B6";
                settings.dzaokrc = 0;
                settings.ddphf = settings.dzaokrd = false;
                settings.uctfakt = true;
                settings.dspl = 14;
            });
            books.drufakt.where(Drufakt::Drufa == "OF").edit([](Drufakt& type) {
                type.uctfa = 31100;
                type.ud1fa = 34310;
                type.ud2fa = 34320;
                type.prefa = 60200;
            });
            books.ccenik.append(
                {.ccis = 1, .cnar = "Prkno", .cjme = "ks", .csaz = 20, .ccen = 33.35_d, .cucet = 60400});
            books.afm.append({.fcis = 1001, .fna1 = "Truhlářství Šťastný", .fobe = "Brno", .fspl = 10});
        });
    }

    /// Three boards of the price list and a priced row without a quantity.
    IssuedDocument example(int kind = Invoice)
    {
        IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
        document.lltypp = document.lltyp = kind;
        document.llcfm = 1001;
        document.llna1 = "Truhlářství Šťastný";
        document.items[0] = {.zcis = 1,
                             .znar = "Prkno",
                             .zmno = 3,
                             .zcen = 33.35_d,
                             .zjme = "ks",
                             .zsaz = 20,
                             .cenb = 100.05_d,
                             .zcastka = 120.06_d};
        document.items[1] = {.znar = "Montáž", .zcen = 250.40_d, .zsaz = 14, .cenb = 250.40_d, .zcastka = 285.46_d};
        return document;
    }

    /// Stores without the forms, posted as proposed unless `post` is false.
    IssueOutcome store(const IssuedDocument& document, bool post = true, const std::optional<Opisy>& corrected = {})
    {
        IssuePlan plan = planIssue(books, document, corrected);
        if (post) {
            plan.pending.row.muc = true;
            plan.pending.lines = plan.proposal;
        }
        return storeIssue(books, document, plan, corrected);
    }

    /// Account, MD and DAL of each posting line of a pending row.
    std::vector<std::tuple<int, Decimal, Decimal>> linesOf(const Fakturyr& row)
    {
        std::vector<std::tuple<int, Decimal, Decimal>> lines;
        for (const Doklfr& line : books.doklfr.where(Doklfr::Koddo == row.kodfa).rows())
            lines.emplace_back(line.ucet, line.md, line.dal);
        return lines;
    }

    test::User& run(const QString& key) { return user.run(addCommands, key); }

    test::GridUser grid{user};
};

} // namespace obrix::issuing
