#pragma once

#include "posting/forms/pairing.h"
#include "posting/rules/periods.h"
#include "posting/tests/fixture.h"
#include "support/ui/grid_user.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace obrix::posting {

/// The usual books with a user at the forms.
struct PostingForms : testing::Test, UsualBooks {
    /// Turns centres and jobs on. Only the accounts 518 take them; there is centre 100, job "A" and the closed job "Z".
    void useCentresAndJobs()
    {
        configure([](Dod& company) {
            company.dstr = company.dzak = true;
            company.drez = 999;
        });
        books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
        books.str.append({.scis = 100});
        books.uzakaz.append({.zcis = "A"});
        books.uzakaz.append({.zcis = "Z", .zuzav = true});
    }

    /// Leaves any difference in the payment.
    void pair(const Payment& payment, const Faktury& invoice)
    {
        Settlement settlement = Settlement::of(books, reread(books, payment), invoice);
        settlement.treat(books, Treatment::KeepInPayment);
        settle(books, reread(books, payment), invoice, settlement, deferredPeriod(books, payment),
               zamkni_hkf(books, "PBF"));
    }

    Faktury stored(const Faktury& invoice) { return books.faktury.read(invoice.recno); }

    /// The grid of the window that has a column with that head.
    QTableView& gridWith(const QString& head) const
    {
        for (QTableView* view : user.window().findChildren<QTableView*>())
            for (int section = 0; section < view->model()->columnCount(); ++section)
                if (view->model()->headerData(section, Qt::Horizontal).toString() == head)
                    return *view;
        throw std::runtime_error("no grid has the column " + head.toStdString());
    }
    /// How far, on the screen, the box outside any grid that shows `text` starts from the column `head`.
    int offsetFromColumn(const QString& text, const QString& head) const
    {
        QTableView& view = gridWith(head);
        QHeaderView& heads = *view.horizontalHeader();
        int section = 0;
        while (view.model()->headerData(section, Qt::Horizontal).toString() != head)
            ++section;
        const int column = heads.viewport()->mapToGlobal(QPoint(heads.sectionViewportPosition(section), 0)).x();
        for (QLineEdit* box : user.window().findChildren<QLineEdit*>())
            if (box->text() == text && !qobject_cast<QTableView*>(box->parentWidget()->parentWidget()))
                return box->mapToGlobal(QPoint()).x() - column;
        throw std::runtime_error("no box shows " + text.toStdString());
    }

    test::User user{*this};
    test::GridUser grid{user};
};

} // namespace obrix::posting
