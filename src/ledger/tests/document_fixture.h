#pragma once

#include "ledger/commands.h"
#include "ledger/rules/document_store.h"
#include "support/books/checker.h"
#include "support/ui/grid_user.h"

namespace obrix::ledger {

inline constexpr QKeyCombination save = Qt::CTRL | Qt::Key_Return;

/// A company with one series of internal documents that starts at 1.
struct DocumentTest : test::FormTest {
    DocumentTest()
    {
        configure([](Dod& company) {
            company.dcdok = 1;
            company.dcdokj = false;
        });
    }

    /// Stores MD 51800 / DAL 32500.
    Idoklady addDocument(const QString& text, int month, const Decimal& amount, const QString& kind = "OD")
    {
        const QDate day(2012, month, 5);
        return storeDocument(
            books,
            {.druh = kind, .dat = day, .datuskut = day, .obdobi = obdobi(day), .pozn = text, .zauct = 1, .odpoved = 2},
            {{.dat = day, .ucet = 51800, .md = amount}, {.dat = day, .ucet = 32500, .dal = amount}});
    }

    /// "text number" of each header in stored order. Every line must carry its header's number and period.
    QStringList documents()
    {
        QStringList texts;
        for (const Idoklady& header : books.idoklady.rows()) {
            texts << QString("%1 %2").arg(header.pozn.left(1)).arg(header.doklad);
            const Query<Kniha> lines = linesOf(books, header);
            EXPECT_EQ(lines.where(Kniha::Doklad == header.doklad && Kniha::Obdobi == header.obdobi).count(),
                      header.poc);
        }
        return texts;
    }

    test::User& openCorrections() { return user.run(addCommands, "prehled").rightClick("konec").yes("POZOR"); }

    test::GridUser grid{user};
};

} // namespace obrix::ledger
