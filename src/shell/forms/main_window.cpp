/*
 * Turns what the user does in the menu bar, on the start page or with the close box into one
 * Choice for the main loop. The constructor builds the menus, and a scroll area holds either the
 * main form or the older start screen. waitForChoice greys the bars, enables the menu bar and runs
 * a nested event loop; choose stores the choice and ends that loop. wait_ is set only while the
 * window waits, and a choice made at any other time is dropped. A filter on the whole application
 * adds the lone Alt and the plain letters for accented access keys.
 */
#include "shell/forms/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>

namespace obrix::shell {
namespace {

/// The letter that "&" marks in a prompt, or nothing.
QChar accessLetter(const QString& prompt)
{
    // Steps over "&&", which stands for a plain "&": in "R&&D &Tisk" the first pair is skipped and
    // "T" is returned.
    for (qsizetype at = prompt.indexOf(u'&'); at >= 0 && at + 1 < prompt.size(); at = prompt.indexOf(u'&', at + 2))
        if (prompt[at + 1] != u'&')
            return prompt[at + 1].toUpper();
    return {};
}

QChar withoutAccent(QChar letter)
{
    // "Ú" decomposes into "U" and a combining accent, so the first part is the plain letter; a
    // letter without a decomposition gives an empty string.
    const QString parts = letter.decomposition();
    return parts.isEmpty() ? letter : parts[0];
}

/// On a keyboard without Czech letters the plain letter stands for the accented access key of a bar, as "U" for the
/// "Ú" of "Účtování", where no bar of the popup has the plain letter itself.
std::optional<QChar> accentedKey(const QMenu& popup, const QKeyEvent& key)
{
    if (key.text().size() != 1 || (key.modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier)) != Qt::NoModifier)
        return std::nullopt;
    const QChar typed = key.text()[0].toUpper();
    if (typed.unicode() > 0x7f || !typed.isLetter())
        return std::nullopt;
    // The search goes on after a match, since a later bar may have the plain letter itself, and
    // then the key is left to the menu.
    std::optional<QChar> meant;
    for (const QAction* action : popup.actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QChar letter = accessLetter(action->text());
        if (letter == typed)
            return std::nullopt;
        if (letter != typed && withoutAccent(letter) == typed)
            meant = letter;
    }
    return meant;
}

} // namespace

MainWindow::MainWindow(const Menu& menu, std::function<bool(const MenuItem&)> isOffered)
    : isOffered_(std::move(isOffered)), area_(new QScrollArea)
{
    for (const MenuItem& pad : menu) {
        QMenu* popup = menuBar()->addMenu(pad.prompt);
        fill(*popup, pad);
        // Owned by the menu bar, the shortcut is dead while the bar is disabled. F10 below belongs
        // to the window, so openMenuBar checks for that itself.
        if (pad.key != 0)
            new QShortcut(QKeySequence(QString("Alt+") + pad.key), menuBar(),
                          [this, popup] { openPad(popup->menuAction()); });
    }
    // F10 and a lone Alt open the first menu, as on every desktop.
    new QShortcut(Qt::Key_F10, this, [this] { openMenuBar(); });
    // On the application, because keys pressed in a popup or another widget do not pass through
    // this window's own handlers.
    qApp->installEventFilter(this);
    menuBar()->setEnabled(false);

    area_->setWidgetResizable(true);
    area_->setAlignment(Qt::AlignHCenter);
    area_->setFrameShape(QFrame::NoFrame);
    setCentralWidget(area_);
    // The first call creates the bar; without it the status tips of the menus would have nowhere
    // to show.
    statusBar();
    resize(screen()->availableSize().boundedTo({1366, 768}));
}

void MainWindow::fill(QMenu& popup, const MenuItem& item)
{
    popup.menuAction()->setStatusTip(item.statusText);
    // Counts separators too: after one bar and a separator, the next bar is number 3. Each submenu
    // starts again at 1.
    int number = 0;
    for (const MenuItem& bar : item.items) {
        ++number;
        if (bar.isSeparator()) {
            popup.addSeparator();
        } else if (bar.command.isEmpty()) {
            fill(*popup.addMenu(bar.prompt), bar);
        } else {
            const Choice choice{bar.command, item.text(), number};
            QAction* action = popup.addAction(bar.prompt, [this, choice] { choose(choice); });
            action->setStatusTip(bar.statusText);
            // Kept for waitForChoice, which asks about these bars anew at each wait. Submenus are
            // not listed, so they stay enabled.
            bars_.emplace_back(action, bar);
        }
    }
}

void MainWindow::showMainForm(const HomeScreen& screen, const std::vector<QuickBlock>& blocks)
{
    setWindowTitle(screen.windowTitle);
    QPalette colours = area_->viewport()->palette();
    colours.setColor(QPalette::Window, backgroundOf(screen));
    area_->viewport()->setPalette(colours);
    area_->setWidget(hlavni(screen, blocks, {isOffered_, [this](const QString& command) { choose({command}); }}));
    // setWidget has just switched the filling on, which would hide the company's colour on the
    // viewport, so this must come after it.
    area_->widget()->setAutoFillBackground(false);
    // Maximised, the window manager keeps the status bar with its hints on the screen.
    showMaximized();
    // The first quick-launch button takes the keys at once, as the first control of any form does.
    area_->setFocus();
    // The focus chain is a ring, so the walk ends back at the area, which keeps the focus if the
    // form has no enabled control that Tab reaches.
    for (QWidget* next = area_->nextInFocusChain(); next != area_; next = next->nextInFocusChain())
        if (area_->widget()->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
}

void MainWindow::showOldStartScreen(const OldStartScreen& screen)
{
    setWindowTitle(screen.title);
    QPalette colours = area_->viewport()->palette();
    colours.setColor(QPalette::Window, QColor(screen.colour[0], screen.colour[1], screen.colour[2]));
    area_->viewport()->setPalette(colours);
    auto* texts = new QWidget;
    auto* lines = new QGridLayout(texts);
    int row = 0;
    for (const OldStartScreen::Line& line : screen.lines) {
        for (const auto& [column, text] : {std::pair(0, line.text), std::pair(1, line.beside)}) {
            if (text.isEmpty())
                continue;
            auto* label = new QLabel(text);
            QFont font = label->font();
            font.setBold(line.bold);
            if (line.larger)
                font.setPointSizeF(font.pointSizeF() + 2);
            label->setFont(font);
            label->setStyleSheet(line.red ? "color: red" : "color: blue");
            lines->addWidget(label, row, column);
        }
        ++row;
    }
    // The row and the column after the texts take the spare room, which holds the texts at the top
    // left.
    lines->setRowStretch(row, 1);
    lines->setColumnStretch(2, 1);
    area_->setWidget(texts);
    texts->setAutoFillBackground(false);
}

void MainWindow::closeMainForm()
{
    // takeWidget hands over ownership, and gives null when nothing is shown, which delete accepts.
    delete area_->takeWidget();
}

bool MainWindow::hasMainForm() const
{
    // True for the older start screen as well, since both use the same area.
    return area_->widget() != nullptr;
}

MainWindow::Choice MainWindow::waitForChoice()
{
    for (const auto& [action, bar] : bars_)
        action->setEnabled(isOffered_(bar));
    menuBar()->setEnabled(true);
    activateWindow();

    QEventLoop wait;
    wait_ = &wait;
    wait.exec();
    // The loop can also end without choose, as when the application quits; the pointer must not
    // outlive the local loop.
    wait_ = nullptr;

    menuBar()->setEnabled(false);
    // Hands the choice over and clears it, so that a wait ended without one returns an empty
    // command.
    return std::exchange(choice_, {});
}

void MainWindow::choose(const Choice& choice)
{
    if (!wait_)
        return;
    choice_ = choice;
    // Cleared before quitting, so the first choice stands and a second one is dropped. The loop
    // returns only after the current handler has finished.
    std::exchange(wait_, nullptr)->quit();
}

void MainWindow::openMenuBar()
{
    if (menuBar()->isEnabled() && !menuBar()->actions().isEmpty() && !QApplication::activePopupWidget() &&
        !QApplication::activeModalWidget())
        openPad(menuBar()->actions().front());
}

void MainWindow::openPad(QAction* pad)
{
    menuBar()->setActiveAction(pad);
    // The popup opens without a highlight. A pad without bars shows no popup, and nothing is
    // highlighted.
    if (QMenu* popup = pad->menu(); popup && popup->isVisible())
        highlightFirstBar(*popup);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (auto* popup = qobject_cast<QMenu*>(watched))
            if (const auto letter = accentedKey(*popup, *key)) {
                // The menu gets the accented letter in place of the typed one. This event passes
                // the filter again, but its letter is not ASCII, so accentedKey lets it through.
                QKeyEvent accented(QEvent::KeyPress, QKeySequence(QString(*letter))[0].key(), key->modifiers(),
                                   QString(*letter));
                QApplication::sendEvent(popup, &accented);
                return true;
            }
        // A key goes to each widget on its way up, so only a change of key counts.
        if (key->key() == Qt::Key_Alt)
            altAlone_ = altAlone_ || (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        else
            altAlone_ = false;
        break;
    }
    case QEvent::KeyRelease:
        // The exchange uses the flag up, so a release delivered to several widgets opens the menu
        // once.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && std::exchange(altAlone_, false))
            openMenuBar();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        altAlone_ = false;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window never closes by itself here; while a command runs, choose drops the request.
    event->ignore();
    choose({"fkkk"});
}

} // namespace obrix::shell
