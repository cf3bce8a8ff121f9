#pragma once

#include "framework/ui/control.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QMouseEvent;

namespace obrix::ui {

/// The window of a Form, and the one place that moves the focus.
///
/// Qt's focus events also come when a window loses activation or a popup opens, so nothing here listens to them: the
/// window takes keys and mouse presses before its widgets do, runs the leave and enter hooks, and only then tells Qt
/// where the focus is. What a hook asks for (the focus, a button, the end of the form) waits until the hook is over.
class FormWindow : public QDialog {
public:
    explicit FormWindow(Form& form);
    ~FormWindow() override;

    /// Runs after the controls have been refreshed.
    std::function<void()> afterRefresh;
    /// It stands above every window, also those of other programs, and not only above the one that waits for it.
    bool staysOnTop = false;
    /// Esc (false) or the close box (true). Without it they just close the form.
    std::function<void(bool byMouse)> cancel;

    QWidget* enlist(Control& control, Control* parent);
    const std::vector<Control*>& controls() const { return controls_; }
    Control* current() const { return current_; }
    /// How often the focus was asked to move on, whether or not it did.
    int moves() const { return moves_; }
    /// `action` gets the key unless the current control wants it. It runs as it is, not as an attempt. While
    /// `applies` fails, the key passes on to the next action that has it, so that buttons shown by turns can share it.
    void addShortcut(QKeyCombination keys, std::function<void()> action, std::function<bool()> applies = {});

    void refresh();
    /// The buttons, check boxes and boxes that can be pressed or entered now but that neither the Tab key reaches nor a
    /// key presses or enters.
    QStringList unreachable() const;
    /// Gives the window that size and no other: the user cannot resize it, so a window manager offers no grip and no
    /// maximise button. It still grows when its contents come to need more room.
    void keepSize(QSize size);

    /// Shows the window modally. True when it was confirmed. `opened` runs as a hook once it is on the screen; when it
    /// is empty, the focus goes straight to the first control. Throws ProgramEnd when the application quits meanwhile.
    bool run(const std::function<void()>& opened);
    /// Shows the window and returns; `closed` runs when it has been closed.
    void showModeless(const std::function<void()>& opened, std::function<void()> closed);
    /// Runs `action` at that interval while the window is shown, unless a hook is under way.
    void repeat(int milliseconds, std::function<void()> action);

    bool attempt(const std::function<void()>& hook);
    /// Carries `action` out now, or once the running hook is over.
    void later(std::function<void()> action);
    void focus(Control& control, Key key = Key::Other);
    void moveOn(Key key);
    void finish(bool confirmed);
    /// Leaves the current control for `button` and, when the hooks let the focus get there, runs `action`.
    void press(Control& button, Key key, bool returnsFocus, const std::function<void()>& action);
    /// Leaves the current control, but keeps the focus in it. True when its hooks agree.
    bool validate();

    void reject() override;

    /// Gives a key to each button and check box that the Tab key does not reach, and names the keys in tool tips. The
    /// form does so once its controls are built, before they are first refreshed.
    void giveKeys();
    /// A button whose caption has changed takes the letter that it would have had with this caption from the start: the
    /// first of its caption that no other control has. So the letter underlined is the one that presses it, and a
    /// caption always comes with the same letter. With none free, it keeps the letter it has. Every refresh does this
    /// before the controls show themselves again.
    void renewLetters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return true; }

private:
    struct Journey {
        /// Asked after the leave hooks, which may have changed what can be entered.
        std::function<Control*()> destination;
        Key key = Key::Other;
        bool leaves = true;
        /// The user named the destination, by a click or a shortcut. A leave hook that only shortens the way for the
        /// keys does not turn him aside; one that asks for its own control holds him back.
        bool isAimed = false;
        /// The button arrived at is pressed.
        bool presses = false;
    };

    bool guarded(const std::function<void()>& hook);
    void settle();
    bool travel(Journey journey);
    bool leaveGroups(const Control* next, Key key);
    void arrive(Control* next, Key key);
    void showFocus();

    bool canEnter(const Control& control) const;
    Control* neighbour(const Control* from, Key key) const;
    /// Where Tab and Enter stop now.
    bool isStop(const Control& control) const;
    /// A box on view with a picker that the keys do not enter.
    bool isShownPicker(const Control& control) const;
    /// Whether the control leaves F4 to the form: it has no picker of its own and is not a list that drops down.
    static bool passesF4(const Control& control);
    /// The shown picker that F4 opens from `from`: of those on view that Tab passes by on its way to or from it, the
    /// nearest to it in the order of the form.
    Control* pickerBeside(const Control& from) const;
    Control* entrance(Control& control) const;
    Control* controlAt(QWidget* widget) const;

    /// What run() and showModeless() do before the window comes up.
    void beforeShowing(const std::function<void()>& opened);
    bool takeKey(const QKeyEvent& event);
    bool takeMouse(QWidget& target, QEvent& event);
    bool takePress(Control& control, QWidget& target, const QMouseEvent& event);
    void escape(bool byMouse);

    Form& form_;
    std::vector<Control*> controls_;
    struct Shortcut {
        QKeyCombination keys;
        std::function<void()> action;
        std::function<bool()> applies;
        /// Of a letter given by giveKeys: the control it presses, and the words that control showed when it last
        /// chose its letter.
        Control* letterOf = nullptr;
        QString words;
        /// Of a caption's letter: the box it enters.
        const Control* enters = nullptr;
    };
    /// Whether no shortcut of the form has the key yet.
    bool isFree(QKeyCombination keys) const;
    std::vector<Shortcut> shortcuts_;
    Control* current_ = nullptr;

    std::optional<Journey> wanted_;
    std::function<void()> postponed_;
    std::optional<bool> verdict_;
    /// Hooks and journeys under way.
    int depth_ = 0;
    int moves_ = 0;
    bool swallowsDrag_ = false;
    bool keepsSize_ = false;
    /// Another window has come up since the flag was cleared.
    bool interrupted_ = false;
};

/// The window over which a new dialog opens; null when there is none.
QWidget* frontWindow();

/// The width that a window needs for its title to be legible in the title bar beside the bar's buttons. Window
/// managers often write titles bold and larger than the text of the window.
int titleWidth(const QWidget& window);

/// Gives the keys back, as it goes, to the window that was in front when it was made and to the widget that had them
/// there. Without a window manager nobody else does, and the keys typed after a box or picker has closed would reach
/// no window; so every modal window of the framework lives within one of these.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> widget_;
};

} // namespace obrix::ui
