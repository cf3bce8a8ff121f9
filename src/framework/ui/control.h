#pragma once

#include "framework/ui/hook.h"

#include <QKeyCombination>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace obrix::ui {

class Form;

/// The base of all that stands on a form. Business forms see only handles (item.h); derive from this for a new kind of
/// control. A control is described first and gets its widget when the form opens.
///
/// The form alone moves the focus: it takes Tab, Enter, Esc, the arrows and mouse presses before Qt does, and calls
/// leave() and enter(). A control runs whatever may throw through Form::attempt.
class Control : public std::enable_shared_from_this<Control> {
public:
    struct Shortcut {
        QKeyCombination keys;
        Hook hook;
    };

    /// What the handles set. Conditions must all hold; hooks run in the order in which they were added.
    struct Traits {
        /// What a test calls the control; by default its caption.
        QString name;
        QString tip;
        bool tabStop = true;
        /// Takes the spare width of its row.
        bool wide = false;
        bool startsFocused = false;
        /// Enter, leaving it for a button, presses that button: a password is typed blind and ends with Enter.
        bool enterPresses = false;
        /// The label that stands before the control in its row.
        Control* caption = nullptr;
        /// Of a caption: Alt with this letter moves to the control it names, in the tab order or not, and the
        /// caption underlines the letter.
        Qt::Key accessKey = Qt::Key_unknown;
        std::vector<Predicate> enabledIf, visibleIf, focusIf;
        std::vector<Hook> onEnter, onLeave, onDoubleClick, onRightClick;
        std::vector<Shortcut> onKey;
    };

    Control();
    virtual ~Control();

    Traits traits;

    /// Makes the widget. A control that embeds others (cell editors) calls this for each; unless they are also handed
    /// to Form::enlist, it has to call their refresh(), enter(), leave() and runShortcut() itself.
    QWidget* build(Form& form, Control* parent);
    QWidget* widget() const;
    /// The widget that receives the keys.
    virtual QWidget* focusWidget() const { return widget(); }
    bool isBuilt() const { return !widget_.isNull(); }
    Form& form() const { return *form_; }
    Control* parent() const { return parent_; }

    /// Whether `other` is this control or lies inside it.
    bool contains(const Control* other) const;
    /// The words that a label, a button, a check box or a group shows.
    virtual QString text() const { return {}; }

    /// Shows the data again. Called after every hook, so it has to be cheap and must not disturb typing.
    virtual void refresh() {}
    /// Puts what was typed into the data. Throws Refusal for wrong input.
    virtual void commit() {}
    /// Drops what was typed.
    virtual void revert() {}
    virtual bool isEdited() const { return false; }
    /// A window has opened over the form while a hook of this control runs: shows the data as the hook has left it, so
    /// that what the user sees behind a picker or a question is what is held.
    virtual void showHeld() {}

    virtual bool takesFocus() const { return false; }
    /// A button or a check box, which the keys must be able to press wherever it stands.
    virtual bool isPressable() const { return false; }
    /// The keys that press it from anywhere in its form.
    virtual std::vector<QKeyCombination> ownKeys() const { return {}; }
    /// Gives it one more of those; the form has registered the key already.
    virtual void addOwnKey(QKeyCombination) {}
    /// Takes back a key that addOwnKey gave, as the form does when the text has changed and a letter of it is free.
    virtual void dropOwnKey(QKeyCombination) {}
    /// What such a key does: a button is pressed, a check box ticked or cleared.
    virtual void pressByKey() {}
    /// False for a button, which takes the focus only when the click is complete.
    virtual bool entersOnMousePress() const { return true; }
    /// Takes the spare height of the form.
    virtual bool expands() const { return false; }
    /// Runs the enter hooks.
    virtual void enter(Key key);
    /// Commits and runs the leave hooks. Throws to keep the focus.
    virtual void leave(Key key);
    /// Sees a key before the form does.
    enum class KeyUse { Form, Widget, Done };
    virtual KeyUse keyPressed(const QKeyEvent&) { return KeyUse::Form; }
    /// Brings a control inside this one into view.
    virtual void reveal(Control&) {}

    /// Whether the conditions of the traits let the control be entered now.
    bool admitsFocus() const;
    /// These run the hooks of the traits, each as one attempt of the form. False when there is none.
    bool runShortcut(const QKeyEvent& event);
    virtual bool doubleClicked();
    virtual bool rightClicked();
    /// The part of the screen that a menu asked for here by a key opens beside.
    virtual QRect menuPlace() const;

    /// Called as the form ends: a hook that holds its own control's handle would keep both alive.
    virtual void dropHooks() { traits = {}; }

protected:
    /// Runs before createWidget(), with the form known.
    virtual void prepare() {}
    virtual QWidget* createWidget() = 0;

private:
    bool runCommand(const std::vector<Hook>& hooks, Key key);

    Form* form_ = nullptr;
    Control* parent_ = nullptr;
    QPointer<QObject> widget_;
};

bool allHold(const std::vector<Predicate>& conditions);
void runHooks(const std::vector<Hook>& hooks, Key key);
/// The letters of its words in the order in which a user looks for them: the first of each word, then the rest; after
/// them its digits in the same order, for words whose letters are all taken. A word is a run of letters, digits and
/// underscores; a letter with a diacritic gives its base letter.
std::vector<Qt::Key> lettersOf(const QString& words);
/// Where the letter of an access key stands in a text: in the first word that begins with it, or else where it first
/// occurs; -1 when the text lacks it. Accents do not count, so Alt+C finds "Č".
qsizetype accessKeyPlace(const QString& text, Qt::Key letter);
/// Alt with a letter or a digit asks for a control of the form and is never typed, whether a control has that key or
/// not. AltGr, which some systems report as Ctrl+Alt, types its character.
bool isAccessKey(QKeyCombination keys);
/// The letter or digit of the first access key among the keys; Qt::Key_unknown when there is none.
Qt::Key accessKeyOf(const std::vector<QKeyCombination>& keys);
/// The text for a button or check box, whose style underlines the letter after a single "&".
QString withAccessKey(const QString& text, Qt::Key letter);
/// Shift+F10 or the menu key, which do what a right click does.
bool isMenuKey(QKeyCombination keys);
/// The keys of an event, with both Enter keys as Qt::Key_Return, with Alt a key of the number row as its digit, and a
/// sign such as "+" without Shift.
QKeyCombination keysOf(const QKeyEvent& event);
/// The same for a key pressed alone; Qt::Key_unknown with Shift, Ctrl or Alt.
Qt::Key plainKey(const QKeyEvent& event);

} // namespace obrix::ui
