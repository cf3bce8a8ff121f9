#pragma once

#include "shell/rules/home_screen.h"
#include "shell/rules/quick_launch.h"

#include <QColor>
#include <functional>

class QMenu;
class QWidget;

namespace obrix::shell {

/// What the menus and the quick-launch buttons ask of the main loop.
struct Launcher {
    std::function<bool(const MenuItem&)> isOffered;
    /// Must only note the choice: the command runs after the event has returned.
    std::function<void(const QString& command)> choose;
};

/// Highlights the popup's first bar that can be chosen, so that Enter runs it.
void highlightFirstBar(QMenu& popup);

/// The company's colour, or else silver.
QColor backgroundOf(const HomeScreen& screen);

/// The main form: the open periods, the quick-launch buttons and the coming deadlines. The caller owns it.
QWidget* hlavni(const HomeScreen& screen, const std::vector<QuickBlock>& blocks, const Launcher& launcher);

} // namespace obrix::shell
