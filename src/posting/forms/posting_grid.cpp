#include "posting/forms/posting_grid.h"

#include "masterdata/rules/accounts.h"

namespace obrix::posting {

using namespace ui;

Part totalsRow(std::function<Totals()> totals, const QString& caption, const QString& differenceCaption)
{
    return block([=](Form& form) {
        form.row(caption, shown([totals] { return totals().md; }).chars(14),
                 shown([totals] { return totals().dal; }).chars(14), differenceCaption,
                 shown([totals] { return totals().difference(); }).chars(14));
    });
}

void leaveAccountCell(Books& books, int& account, Key key)
{
    if (account != 0 || key == Key::Enter)
        masterdata::checkAccount(books, account);
}

void leaveCentreCell(Books& books, int& centre, int account, Key key)
{
    if ((key == Key::Enter || key == Key::Full) && masterdata::takesCentre(books, account))
        masterdata::checkCentre(books, centre, account);
}

void leaveJobCell(Books& books, QString& job, int account)
{
    if (masterdata::takesJob(books, account))
        masterdata::checkJob(books, job, account);
    else
        job.clear();
}

} // namespace obrix::posting
