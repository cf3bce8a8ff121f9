#include "framework/ui/controls/message_box.h"

#include "framework/ui/form_window.h"
#include "framework/ui/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QScreen>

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
        const int room = box.screen()->availableGeometry().width() * 2 / 3;
        grid->addItem(new QSpacerItem(std::min(titleWidth(box), room), 0), grid->rowCount() - 1, 0, 1,
                      grid->columnCount());
    }
    discardTypedAhead();
    const FocusReturn back;
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace obrix::ui
