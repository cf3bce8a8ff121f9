#include "framework/ui/desktop.h"

#include "framework/data/translation.h"
#include "framework/data/zq.h"
#include "framework/ui/controls/message_box.h"
#include "framework/ui/error_form.h"
#include "framework/ui/form_window.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace obrix::ui {

/// A yellow strip at the front window, which never takes the focus.
class Desktop::Notice : public QLabel {
public:
    Notice() : QLabel(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput)
    {
        setTextFormat(Qt::PlainText);
        setStyleSheet("background: #fff4c2; color: #202020; border: 1px solid #c9a227; padding: 7px 14px");
    }

    void present(const QString& text)
    {
        setText(text);
        adjustSize();
        const QWidget* front = frontWindow();
        const QRect desktop = (front ? front : this)->screen()->availableGeometry();
        const QRect frame = front ? front->frameGeometry() : desktop;
        // Below the window it hides nothing; a tall window gets it over its title.
        const bool fitsBelow = frame.bottom() + 4 + height() <= desktop.bottom();
        move(frame.center().x() - width() / 2, fitsBelow ? frame.bottom() + 4 : frame.top() + 2);
        show();
        raise();
        qApp->installEventFilter(this);
        // Work may follow that keeps the event loop waiting.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        repaint();
    }

    void dismiss()
    {
        qApp->removeEventFilter(this);
        hide();
        if (holding_)
            holding_->quit();
    }

    /// Shows the text and waits until the time is up or a key or click, which goes no further, ends it.
    void hold(const QString& text, int milliseconds)
    {
        present(text);
        QEventLoop loop;
        holding_ = &loop;
        setProperty("holding", true);
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        setProperty("holding", false);
        holding_ = nullptr;
        dismiss();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each input comes first to its native window; the rest is the same key on its way, which may be the very one
        // that caused the notice.
        // While the work is held no input goes further: the press that ends the wait is not taken as a command.
        const bool held = holding_ != nullptr && event->isInputEvent();
        const bool isPress = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
        if (isPress && watched->isWindowType())
            dismiss();
        return held;
    }

private:
    QEventLoop* holding_ = nullptr;
};

Desktop::Desktop() = default;

Desktop::~Desktop() = default;

int Desktop::language() const
{
    return station_ ? station_->txjazyk : 0;
}

void Desktop::tell(const QString& title, const QString& text, Icon icon)
{
    const auto picture = icon == Icon::Stop      ? QMessageBox::Critical
                         : icon == Icon::Warning ? QMessageBox::Warning
                         : icon == Icon::None    ? QMessageBox::NoIcon
                                                 : QMessageBox::Information;
    runMessageBox(language(), picture, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Desktop::ask(const QString& title, const QString& text, bool defaultYes)
{
    return runMessageBox(language(), QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                         defaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void Desktop::notice(const QString& text)
{
    if (text.isEmpty()) {
        if (notice_)
            notice_->dismiss();
        return;
    }
    if (noticed)
        noticed(text);
    shownNotice().present(text);
}

/// Made when first wanted: Qt polishes a new widget in the next turn of the event loop, which for a strip of a style
/// sheet takes longer than showing many a form.
Desktop::Notice& Desktop::shownNotice()
{
    if (!notice_)
        notice_ = std::make_unique<Notice>();
    return *notice_;
}

void Desktop::hold(const QString& text, int milliseconds)
{
    if (noticed)
        noticed(text);
    shownNotice().hold(text, milliseconds);
}

void Desktop::status(const QString& text)
{
    if (statusShown)
        statusShown(text);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            if (text.isEmpty())
                main->statusBar()->clearMessage();
            else
                main->statusBar()->showMessage(text);
            // The work that follows may hold the event loop, as a connection does.
            main->statusBar()->repaint();
            return;
        }
}

bool Desktop::showError(const ErrorReport& report)
{
    if (!station_) {
        tell({}, report.message, Icon::Stop);
        return true;
    }
    Zq zq(*station_);
    return showErrorForm(zq, report);
}

QString Desktop::translate(const QString& text) const
{
    return station_ ? tx(*station_, text) : text;
}

} // namespace obrix::ui
