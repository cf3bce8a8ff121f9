#include "framework/ui/controls/message_box.h"

#include "framework/ui/form_window.h"
#include "framework/ui/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace obrix::ui {

namespace {

QIcon pictureOf(QMessageBox::Icon kind)
{
    switch (kind) {
    case QMessageBox::Critical:
        return icon("x-octagon-fill", QColor(192, 48, 48));
    case QMessageBox::Warning:
        return icon("exclamation-triangle-fill", QColor(224, 150, 20));
    case QMessageBox::Question:
        return icon("question-circle-fill");
    default:
        return icon("info-circle-fill");
    }
}

/// Swallows every input while it is installed.
class InputSink : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

/// Keeps a box whose text is taller than the screen on it, buttons and all: the text scrolls in a view of its own
/// instead, which Tab reaches. The box sizes itself to its text as it is shown, and its layout has placed the text by
/// the time the filter hears of the size.
class KeptOnScreen : public QObject {
public:
    explicit KeptOnScreen(QMessageBox& box) : box_(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !view_)
            fit();
        else if (event->type() == QEvent::Resize)
            keepInside();
        return false;
    }

private:
    void fit()
    {
        // The room that the window manager's frame and the panels leave, as a form gets it.
        const QRect room = box_.screen()->availableGeometry().adjusted(0, 0, 0, -48);
        const int excess = box_.height() - room.height();
        auto* grid = qobject_cast<QGridLayout*>(box_.layout());
        auto* text = box_.findChild<QLabel*>("qt_msgbox_label");
        if (excess <= 0 || !grid || !text || grid->indexOf(text) < 0)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
        auto* view = view_ = new QPlainTextEdit(box_.text());
        view->setReadOnly(true);
        view->setFrameShape(QFrame::NoFrame);
        view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        view->setBackgroundRole(QPalette::Window);
        view->viewport()->setBackgroundRole(QPalette::Window);
        // The view needs the width of the text, its margins and the scroll bar beside them, or its longest lines
        // break. The box grows by that as far as it may; one as wide as it may be keeps its width, see keepInside.
        const int grows =
            2 * int(std::ceil(view->document()->documentMargin())) + view->verticalScrollBar()->sizeHint().width();
        view->setFixedSize(text->width() + grows, text->height() - excess);
        // The box answers for its text; the label keeps it and stays out of sight.
        text->hide();
        grid->addWidget(view, row, column, rows, columns);
        const int frame = box_.frameGeometry().width() - box_.width();
        box_.setFixedSize(box_.width() + grows, room.height());
        const int lastLeft = room.left() + room.width() - frame - box_.width();
        box_.move(std::max(room.left(), std::min(box_.x(), lastLeft)), room.top() + 24);
    }

    /// The box sizes itself again to what its rows need, but no wider than a limit of its own: a view wider than
    /// that would lose its scroll bar and the ends of its lines beyond the edge, so its lines break within the box.
    void keepInside()
    {
        const int over = box_.layout()->totalMinimumSize().width() - box_.width();
        if (over > 0)
            view_->setFixedWidth(view_->width() - over);
    }

    QMessageBox& box_;
    /// The view of the text, once it scrolls.
    QPlainTextEdit* view_ = nullptr;
};

} // namespace

void discardTypedAhead()
{
    InputSink sink;
    qApp->installEventFilter(&sink);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&sink);
}

QMessageBox::StandardButton runMessageBox(int txjazyk, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton preset)
{
    QMessageBox box(icon, title, QString(text).replace("\r\n", "\n").replace('\r', '\n'), buttons, frontWindow());
    if (icon != QMessageBox::NoIcon)
        box.setIconPixmap(pictureOf(icon).pixmap(32));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(preset);
    const auto caption = [&](QMessageBox::StandardButton which, const QStringList& languages) {
        if (QAbstractButton* button = box.button(which)) {
            button->setText(languages.value(txjazyk, languages.front()));
            button->setIcon({});
        }
    };
    caption(QMessageBox::Ok, {"OK"});
    caption(QMessageBox::Yes, {"&Ano", "&Ja", "&Yes"});
    caption(QMessageBox::No, {"&Ne", "&Nein", "&No"});
    caption(QMessageBox::Cancel, {"&Storno", "&Abbrechen", "&Cancel"});
    // The box takes the width of its text and buttons; a row as wide as the title keeps a short one from cutting it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int screen = box.screen()->availableGeometry().width();
        const int room = screen * 2 / 3;
        grid->addItem(new QSpacerItem(std::min(titleWidth(box), room), 0), grid->rowCount() - 1, 0, 1,
                      grid->columnCount());
        // Each line of the text that has the room keeps to one line, so that a question is not parted from its end
        // nor a refusal's file and record from what is wrong with them.
        if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
            int widest = 0;
            for (const QString& line : box.text().split(u'\n'))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            // The box grows no wider than its own limit, past which it would cut the text: beside the text stand
            // the picture, the spaces around it and the box's margins.
            const int limit = screen <= 1024 ? screen : std::min(screen - 480, 1000);
            const auto* picture = box.findChild<QLabel*>("qt_msgboxex_icon_label");
            const QMargins margins = grid->contentsMargins();
            const int spacing = box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box);
            const int beside = margins.left() + margins.right() + (picture ? picture->sizeHint().width() : 0) +
                               2 * std::max({grid->horizontalSpacing(), spacing, 6});
            if (const int wide = widest + 2 * label->margin() + 2; wide <= std::min(room, limit - beside))
                label->setMinimumWidth(wide);
        }
    }
    const KeptOnScreen kept(box);
    discardTypedAhead();
    const FocusReturn back;
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace obrix::ui
