/*
 * Shows the news table as two panes in a form that fills the screen: dates and headings in one,
 * the text of the chosen entry in the other. The rows are read once, in fmzmeny(), and the panes
 * look them up there by position. They must outlive the form, so they are declared before it.
 */
#include "framework/ui/news.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/news.table.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>

namespace obrix::ui {

namespace {

QWidget* newsPanes(const std::vector<Novinky>& news)
{
    auto* titles = new QTreeWidget;
    titles->setColumnCount(2);
    titles->setHeaderHidden(true);
    titles->setRootIsDecorated(false);
    titles->setFocusPolicy(Qt::TabFocus);
    for (const Novinky& item : news)
        titles->addTopLevelItem(new QTreeWidgetItem({dateText(item.datum), item.popis}));

    auto* detail = new QPlainTextEdit;
    detail->setReadOnly(true);
    detail->setFocusPolicy(Qt::NoFocus);
    QObject::connect(titles, &QTreeWidget::currentItemChanged, detail, [=, &news](QTreeWidgetItem* item) {
        detail->setPlainText(item ? news[titles->indexOfTopLevelItem(item)].detail : QString());
    });
    // Must follow the connect(), or the first entry's text would not be filled in. With no news
    // the item is null and the text stays empty.
    titles->setCurrentItem(titles->topLevelItem(0));

    auto* panes = new QSplitter;
    panes->addWidget(titles);
    panes->addWidget(detail);
    panes->setFocusPolicy(Qt::TabFocus);
    panes->setFocusProxy(titles);
    return panes;
}

} // namespace

void fmzmeny(Context context)
{
    const auto news =
        context.zq.use<Novinky>("NOVINKY", Access::ReadOnly).all().orderByDescending(Novinky::Datum).rows();
    Form form(context, "Novinky a změny v programu");
    form.fillScreen();
    form.row(custom([&] { return newsPanes(news); }));
    form.buttons(closeButton());
    form.run();
}

} // namespace obrix::ui
