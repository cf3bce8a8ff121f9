/*
 * Builds the row of totals under a posting grid, and decides what happens when an account, centre
 * or job cell is left. The totals row waits for the form to open, then sizes its caption and boxes
 * from the grid's header, lays the window out again, and repeats the sizing on each header or
 * scroll signal. The cell functions change the value they are given in place, and ask the master
 * data whether the account takes a centre or a job.
 */
#include "posting/forms/posting_grid.h"

#include "masterdata/rules/accounts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

namespace obrix::posting {

using namespace ui;

namespace {

// Matches the text that the header shows, so the head must be given in the language of the
// interface. Gives -1 when no column has it.
int sectionOf(const QTableView& view, const QString& head)
{
    for (int section = 0; section < view.model()->columnCount(); ++section)
        if (view.model()->headerData(section, Qt::Horizontal).toString() == head)
            return section;
    return -1;
}

/// Widens the caption so that the two boxes after it stand under the grid's columns of those heads, and keeps them
/// there while the columns are resized, moved or scrolled.
void standUnder(const Item& grid, const Item& caption, const Item& md, const Item& dal, const QString& mdHead,
                const QString& dalHead)
{
    auto* view = qobject_cast<QTableView*>(grid.control().widget());
    auto* label = qobject_cast<QLabel*>(caption.control().widget());
    QWidget* mdBox = md.control().widget();
    QWidget* dalBox = dal.control().widget();
    // Without the expected widgets, layout or columns the row just keeps its natural widths.
    if (!view || !view->model() || !label || !mdBox || !dalBox)
        return;
    auto* layout = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
    const int mdSection = sectionOf(*view, mdHead), dalSection = sectionOf(*view, dalHead);
    if (!layout || mdSection < 0 || dalSection < 0)
        return;
    QHeaderView* header = view->horizontalHeader();
    // Measured before the first alignment, which fixes the widths; these are what the row falls
    // back to later.
    const int captionWidth = label->sizeHint().width(), boxWidth = mdBox->width();
    const auto align = [=] {
        const int spacing = layout->horizontalSpacing();
        QWidget* window = label->window();
        // Header and caption have different parents, so both are mapped to the window, and the
        // result is counted from the caption's parent, as label->x() is.
        const int origin = label->parentWidget()->mapTo(window, QPoint()).x();
        const auto leftOf = [&](int section) {
            return header->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(section), 0)).x() - origin;
        };
        const int mdLeft = leftOf(mdSection), dalLeft = leftOf(dalSection);
        // With the caption at 10, spacing 6 and the columns starting at 200 and 320, the caption
        // becomes 184 wide and the MD box 114, so the boxes start at 200 and 320. A hidden column,
        // or one scrolled so far left that the caption would be cut, brings the first widths back.
        const bool fits = !header->isSectionHidden(mdSection) && !header->isSectionHidden(dalSection) &&
                          mdLeft - label->x() - spacing >= captionWidth && dalLeft - mdLeft - spacing > 0;
        label->setFixedWidth(fits ? mdLeft - label->x() - spacing : captionWidth);
        mdBox->setFixedWidth(fits ? dalLeft - mdLeft - spacing : boxWidth);
        dalBox->setFixedWidth(fits ? header->sectionSize(dalSection) - spacing : boxWidth);
    };
    align();
    settleOpenedWindow(*label->window());
    // The label is the context of these connections, so they end when it is destroyed.
    QObject::connect(header, &QHeaderView::sectionResized, label, align);
    QObject::connect(header, &QHeaderView::sectionMoved, label, align);
    QObject::connect(header, &QHeaderView::geometriesChanged, label, align);
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, label, align);
}

} // namespace

void settleOpenedWindow(QWidget& window)
{
    const QRect before = window.geometry();
    // Inner layouts first: each passes what it now needs up to the one around it.
    QList<QWidget*> inner = window.findChildren<QWidget*>();
    // Parents come before their children in this list, so walking it backwards reaches the
    // window's own layout last.
    inner.prepend(&window);
    for (auto widget = inner.crbegin(); widget != inner.crend(); ++widget)
        if (QLayout* layout = (*widget)->layout())
            layout->activate();
    const int grown = window.width() - before.width();
    if (grown <= 0)
        return;
    const QRect desktop = window.screen()->availableGeometry();
    // A window at 300 that grew from 800 to 900 moves to 250, but never past the left edge of the
    // desktop.
    window.move(std::max(before.x() - grown / 2, desktop.left()), window.y());
}

Part totalsRow(std::function<Totals()> totals, const Item& grid, const QString& caption,
               const QString& differenceCaption)
{
    return block([=](Form& form) {
        const Part head = label(caption);
        // As wide as the columns they stand under.
        constexpr int amountChars = 20;
        const Box md = shown([totals] { return totals().md; }).chars(amountChars);
        const Box dal = shown([totals] { return totals().dal; }).chars(amountChars);
        form.row(head, md, dal, differenceCaption,
                 shown([totals] { return totals().difference(); }).chars(amountChars));
        // The header and the boxes have their places only once the form is open. The heads are
        // translated to match the header's text.
        form.onOpen([=, &form] { standUnder(grid, head, md, dal, form.tx("Má dáti"), form.tx("Dal")); });
    });
}

void leaveAccountCell(Books& books, int& account, Key key)
{
    // An empty account may be left with other keys, so the user can move about on unfinished
    // lines; Enter insists on one.
    if (account != 0 || key == Key::Enter)
        masterdata::checkAccount(books, account);
}

void leaveCentreCell(Books& books, int& centre, int account, Key key)
{
    // With other keys, or on an account that takes no centre, the value stays as typed.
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
