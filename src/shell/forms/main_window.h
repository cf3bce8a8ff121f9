#pragma once

#include "shell/forms/main_form.h"
#include "shell/rules/old_start_screen.h"

#include <QMainWindow>

class QEventLoop;
class QScrollArea;

namespace obrix::shell {

/// The program's window: the menu bar, the main form and the status bar. It runs no command, it only tells which one
/// the user chose. Its close box chooses the exit dialog.
class MainWindow : public QMainWindow {
public:
    struct Choice {
        QString command;
        /// The prompt of the popup and the number of the bar; empty and 0 when the menu was not used.
        QString popup;
        int bar = 0;
    };

    /// `isOffered` is asked about each bar whenever the window begins to wait.
    MainWindow(const Menu& menu, std::function<bool(const MenuItem&)> isOffered);

    void showMainForm(const HomeScreen& screen, const std::vector<QuickBlock>& blocks);
    /// The texts of the older start screen, painted on the background.
    void showOldStartScreen(const OldStartScreen& screen);
    /// Leaves the bare background to a command's forms.
    void closeMainForm();
    bool hasMainForm() const;

    /// Enables the menu bar until the user has chosen, and returns once the event of that choice is over.
    Choice waitForChoice();

protected:
    void closeEvent(QCloseEvent* event) override;
    /// Watches the keys for an Alt pressed and let go alone.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(QMenu& popup, const MenuItem& item);
    void choose(const Choice& choice);
    void openMenuBar();
    /// Opens the pad's popup on its first bar that can be chosen, as its own Alt and letter does.
    void openPad(QAction* pad);

    std::function<bool(const MenuItem&)> isOffered_;
    std::vector<std::pair<QAction*, MenuItem>> bars_;
    QScrollArea* area_;
    QEventLoop* wait_ = nullptr;
    Choice choice_;
    bool altAlone_ = false;
};

} // namespace obrix::shell
