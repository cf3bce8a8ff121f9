#pragma once

#include "framework/data/commands.h"
#include "support/books/company.h"
#include "support/ui/paper.h"

#include <gmock/gmock.h>

class QWidget;

namespace obrix::ui {
class Control;
class Desktop;
class FormWindow;
} // namespace obrix::ui

namespace obrix::test {

class Fiber;

/// Names a visible control of the front form by its caption (the colon may be left out), its own text, its tool tip,
/// its name, the title of its group or its field ("V1R"). `{"PSČ, obec:", 1}` is the second that answers to it.
struct Target {
    Target(const char* name, int index = 0) : name(name), index(index) {}
    Target(QString name, int index = 0) : name(std::move(name)), index(index) {}

    QString name;
    int index;
};

/// The scripted user. The command runs on a second stack and stands still whenever it waits for him, so a test reads
/// in a straight line and can look at the books between any two steps:
///
///     user.start([&] { pstr(books); });
///     user.fill("Název:", "Sklad").click("vymaž").yes("Vymazat").press(Qt::Key_Escape).finish();
///
/// A step that cannot be done, as when an unexpected box is open, throws and tells what is on the screen.
/// With OBRIX_SHOTS=<folder> every window is saved there as a PNG.
class User {
    std::shared_ptr<Paper> printers_ = std::make_shared<Paper>();

public:
    /// From now on the station's boxes and notices are real windows.
    explicit User(Workstation& workstation);
    /// Ends a command that still runs. A box left open fails the test.
    ~User();

    /// Runs the command as the menu would, until it waits for the user or ends.
    User& start(std::function<void()> command);
    /// The same for a folder's command by its key: `user.run(addCommands, "pstr")`.
    User& run(void addCommands(Commands&), const QString& key);
    /// Demands that the command has ended.
    void finish();
    bool isDone() const;

    /// Presses one key for each character; "\n" is Enter and "\t" is Tab.
    User& type(const QString& text);
    User& press(QKeyCombination keys, int times = 1);
    /// Replaces the text of the current box and leaves it with Enter, unless it has moved on by being full.
    User& enter(const QString& text);
    /// Clicks into the box first.
    User& fill(const Target& box, const QString& text);
    /// Also takes the text of a radio button, or of a button of any Qt dialog.
    User& click(const Target& control);
    User& doubleClick(const Target& control);
    User& rightClick(const Target& control);
    User& tick(const Target& checkBox, bool ticked = true);
    /// Picks the entry of a list or option group that equals, or else starts with, `entry`.
    User& choose(const Target& box, const QString& entry);
    User& page(const QString& title);
    /// Picks a line of the open popup menu.
    User& menu(const QString& line);
    /// Chooses from the main window's menu bar: "FINANCE > Pokladny > Zadávání pohybů".
    User& mainMenu(const QString& path);
    /// Presses the close box of the front window.
    User& closeWindow();

    /// Each demands a message box whose text contains `text`, and presses that button.
    User& ok(const QString& text);
    User& yes(const QString& text);
    User& no(const QString& text);
    User& cancel(const QString& text);
    /// Answers the open file or folder picker; an empty path cancels it.
    User& pick(const QString& path);

    /// Prints from the open print dialog, closes it, and gives the text: `user.click("tisk").printed()`.
    QString printed();
    /// The station's printers. `user.paper.take()` gives the text of what was printed without the dialog.
    Paper& paper = *printers_;

    /// The title of the front window.
    QString title() const;
    /// The text of the open message box; empty when there is none.
    QString message() const;
    /// What a box shows: its text, its chosen entry, or "ANO" and "NE" for a check box.
    QString value(const Target& box) const;
    /// The entries of a list or option group.
    QStringList entries(const Target& box) const;
    /// The lines of the open popup menu that can be chosen.
    QStringList menuLines() const;
    bool isAt(const Target& control) const;
    bool isEnabled(const Target& control) const;
    bool has(const Target& control) const;
    /// Whether any label, box or button of the front window shows that text.
    bool sees(const QString& text) const;
    /// Reads a notice that holds the work, which lets it go on as a key would.
    User& readNotice();
    /// Whether a notice holds the work now.
    bool noticeHolds() const;
    /// The text of the notice on the screen now; empty when there is none.
    QString shownNotice() const;
    /// The passing notices since the last call.
    QStringList takeNotices();
    /// The texts of the status bar since the last call, the empty one that clears it too.
    QStringList takeStatuses();
    /// Saves the front window as it is now, when pictures are asked for.
    User& shot(const QString& name);
    /// Otherwise an exception that reaches the error form fails the test.
    bool expectsErrors = false;

    // For steps on further kinds of control.

    /// Runs `action` on the command's stack, and returns when the program waits again.
    User& act(std::function<void()> action);
    /// A click at a point of a widget.
    User& mouse(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, bool twice = false,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// The front window: a form, a popup menu, a message box or another dialog.
    QWidget& window() const;
    ui::FormWindow& form() const;
    ui::Control& control(const Target& target) const;
    [[noreturn]] void fail(const QString& reason) const;

private:
    class Screen;

    void resume();
    void whenIdle();
    void sendKey(QKeyCombination keys, const QString& text);
    void refuseMessage() const;
    User& answer(const QString& text, int button);
    QWidget& clickable(const Target& target) const;
    ui::Control* find(const Target& target) const;

    Workstation& workstation_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Fiber> command_;
    QMetaObject::Connection idle_;
    const QWidget* lastFront_ = nullptr;
    int quietRounds_ = 0;
    int shots_ = 0;
    QStringList notices_;
    QStringList statuses_;
};

/// The fixture of tests that drive forms: a Company with its user.
class FormTest : public testing::Test, public Company {
public:
    User user{*this};
};

} // namespace obrix::test
