/*
 * Holds the behaviour shared by all controls of a form and the key handling they rely on. Events
 * are first normalised by keysOf(), so that shortcuts, access keys and plain keys compare equal
 * across keyboard layouts. Control::build ties a control to its form and makes its widget; after
 * that enter(), leave() and the command methods run the hooks stored in the traits. Input is
 * committed before leave hooks and command hooks run, and an exception from either stops the rest.
 */
#include "framework/ui/control.h"

#include "framework/data/books.h"
#include "framework/ui/binding.h"
#include "framework/ui/form.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

namespace obrix::ui {

Context::Context(Books& books) : zq(books.zq) {}

Binding::Binding(Field field, std::function<Value()> get, std::function<void(const Value&)> set)
    : field(std::move(field)), get(std::move(get)), set(std::move(set))
{}

// For a hook that wants to keep the user where they are: the exception ends the running hooks, and
// thrown from leave() it keeps the focus.
void stay()
{
    throw Refusal({}, Refusal::Style::Silent);
}

// An empty list holds, so a control without conditions is enabled and visible. Testing stops at
// the first condition that fails.
bool allHold(const std::vector<Predicate>& conditions)
{
    return std::all_of(conditions.begin(), conditions.end(), [](const Predicate& holds) { return holds(); });
}

// A hook that throws keeps the later ones from running.
void runHooks(const std::vector<Hook>& hooks, Key key)
{
    for (const Hook& hook : hooks)
        hook(key);
}

namespace {

/// The digit under a key of the number row of a Czech or Slovak keyboard, which types a letter there unless Shift is
/// held; Qt::Key_unknown for any other key.
Qt::Key digitOfNumberRow(int key)
{
    // Qt's code for such a letter key equals the Unicode value of the capital, so the two compare
    // directly. Digits 2 and 5 occur twice because the Czech and Slovak rows differ there.
    static const std::pair<char16_t, Qt::Key> row[] = {{u'+', Qt::Key_1}, {u'Ě', Qt::Key_2}, {u'Ľ', Qt::Key_2},
                                                       {u'Š', Qt::Key_3}, {u'Č', Qt::Key_4}, {u'Ř', Qt::Key_5},
                                                       {u'Ť', Qt::Key_5}, {u'Ž', Qt::Key_6}, {u'Ý', Qt::Key_7},
                                                       {u'Á', Qt::Key_8}, {u'Í', Qt::Key_9}, {u'É', Qt::Key_0}};
    for (const auto& [letter, digit] : row)
        if (key == letter)
            return digit;
    return Qt::Key_unknown;
}

/// A printable character that is neither a letter nor a digit.
bool isSign(Qt::Key key)
{
    return key > Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(key >= Qt::Key_0 && key <= Qt::Key_9) &&
           !(key >= Qt::Key_A && key <= Qt::Key_Z);
}

} // namespace

QKeyCombination keysOf(const QKeyEvent& event)
{
    auto key = event.key() == Qt::Key_Enter ? Qt::Key_Return : static_cast<Qt::Key>(event.key());
    // The keypad flag is dropped here, so the test below asks the event itself: Alt with "+" on
    // the number row becomes Alt+1, but on the keypad it stays "+". The digit has to be settled
    // before the sign test, or "+" would count as a sign first.
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Alt and a key of the number row is Alt and its digit on every keyboard, as the access keys of buttons show it.
    if ((modifiers & ~Qt::ShiftModifier) == Qt::AltModifier && !(event.modifiers() & Qt::KeypadModifier))
        if (const Qt::Key digit = digitOfNumberRow(key); digit != Qt::Key_unknown)
            key = digit;
    // A sign is the same key whether a keyboard types it with Shift or without: "+" takes Shift on an English one.
    if (isSign(key))
        modifiers &= ~Qt::ShiftModifier;
    return QKeyCombination(modifiers, key);
}

// Repeats are kept, so a caller has to skip letters already taken. "Tisk 2" gives T, T, I, S, K,
// 2, 2: word beginnings, then all characters, with the digits held back to the end.
std::vector<Qt::Key> lettersOf(const QString& words)
{
    std::vector<Qt::Key> letters, digits;
    // Decomposition puts the base letter first, so "č" gives C. What is neither A to Z nor a digit
    // after that, such as an underscore, is dropped.
    const auto add = [&](char32_t c) {
        if (c >= 0x80)
            c = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D).toUpper().front().unicode();
        else if (c >= u'a' && c <= u'z')
            c -= u'a' - u'A';
        if (c >= u'A' && c <= u'Z')
            letters.push_back(static_cast<Qt::Key>(c));
        else if (c >= u'0' && c <= u'9')
            digits.push_back(static_cast<Qt::Key>(c));
    };
    // Each word's characters, as code points, and where each word begins among them.
    std::vector<char32_t> characters;
    std::vector<std::size_t> starts;
    bool inWord = false;
    for (qsizetype at = 0; at < words.size(); ++at) {
        char32_t c = words[at].unicode();
        // A surrogate pair is joined and tested as one character; its second half is then skipped.
        if (QChar::isHighSurrogate(c) && at + 1 < words.size() && words[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(words[at], words[at + 1]);
            ++at;
        }
        const bool ofWord = QChar::isLetterOrNumber(c) || c == u'_';
        // The index is taken before the character is appended, so it points at the first character
        // of the word.
        if (ofWord && !inWord)
            starts.push_back(characters.size());
        if (ofWord)
            characters.push_back(c);
        inWord = ofWord;
    }
    for (const std::size_t start : starts)
        add(characters[start]);
    for (const char32_t c : characters)
        add(c);
    letters.insert(letters.end(), digits.begin(), digits.end());
    return letters;
}

// The first pass accepts only word beginnings: in "Uložit tisk" the letter T is found at 7, not at
// 5. The second pass takes any occurrence.
qsizetype accessKeyPlace(const QString& text, Qt::Key letter)
{
    const auto is = [letter](QChar c) {
        return QString(c).normalized(QString::NormalizationForm_D).toUpper().front().unicode() == char16_t(letter);
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (is(text[i]) && (i == 0 || !text[i - 1].isLetterOrNumber()))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (is(text[i]))
            return i;
    return -1;
}

bool isAccessKey(QKeyCombination keys)
{
    const Qt::Key key = keys.key();
    return (keys.keyboardModifiers() & ~Qt::ShiftModifier) == Qt::AltModifier &&
           ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

Qt::Key accessKeyOf(const std::vector<QKeyCombination>& keys)
{
    for (const QKeyCombination key : keys)
        if (isAccessKey(key))
            return key.key();
    return Qt::Key_unknown;
}

// The place is found in the original text and then shifted by the ampersands doubled before it.
// For "A & B" and B the place is 4, one "&" precedes it, and inserting at 5 gives "A && &B".
QString withAccessKey(const QString& text, Qt::Key letter)
{
    const qsizetype at = letter == Qt::Key_unknown ? -1 : accessKeyPlace(text, letter);
    QString shown = text;
    shown.replace('&', "&&");
    if (at >= 0)
        shown.insert(at + text.left(at).count('&'), '&');
    return shown;
}

bool isMenuKey(QKeyCombination keys)
{
    return keys == (Qt::SHIFT | Qt::Key_F10) || keys == QKeyCombination(Qt::Key_Menu);
}

// Keypad keys count as plain, since keysOf() has removed their modifier, and so does a sign typed
// with Shift.
Qt::Key plainKey(const QKeyEvent& event)
{
    const QKeyCombination keys = keysOf(event);
    return keys.keyboardModifiers() == Qt::NoModifier ? keys.key() : Qt::Key_unknown;
}

Control::Control() = default;
Control::~Control() = default;

// The order matters: prepare() and createWidget() may use form(), so it is set first, and
// createWidget() relies on what prepare() has filled in. widget() is still null while both run.
QWidget* Control::build(Form& form, Control* parent)
{
    ensure(!isBuilt(), "a control is placed once");
    form_ = &form;
    parent_ = parent;
    prepare();
    QWidget* made = createWidget();
    widget_ = made;
    if (form.showsTips())
        made->setToolTip(traits.tip);
    // Naming a widget tells the accessibility layer, which is worth it only when there is a name.
    if (const QString name = traits.name.isEmpty() && traits.caption ? traits.caption->text() : traits.name;
        !name.isEmpty())
        made->setAccessibleName(name);
    return made;
}

// Becomes null by itself when Qt destroys the widget. The cast holds because build() stores
// nothing but a QWidget.
QWidget* Control::widget() const
{
    return static_cast<QWidget*>(widget_.data());
}

// Climbs from `other` through its parents until it meets this control or runs out; null gives
// false.
bool Control::contains(const Control* other) const
{
    while (other && other != this)
        other = other->parent_;
    return other == this;
}

void Control::enter(Key key)
{
    runHooks(traits.onEnter, key);
}

// Committing first lets the leave hooks see the new value; input that is refused throws before
// they run.
void Control::leave(Key key)
{
    commit();
    runHooks(traits.onLeave, key);
}

// Asks the conditions, not the state of the widgets, and climbs the parents, so a control in a
// disabled or hidden group is not entered.
bool Control::admitsFocus() const
{
    return allHold(traits.enabledIf) && allHold(traits.visibleIf) && allHold(traits.focusIf) &&
           (!parent_ || parent_->admitsFocus());
}

bool Control::runShortcut(const QKeyEvent& event)
{
    // All hooks registered for the key are gathered first and run as one attempt, so a refusal by
    // one also stops those after it.
    std::vector<Hook> hooks;
    for (const Shortcut& shortcut : traits.onKey)
        if (shortcut.keys == keysOf(event))
            hooks.push_back(shortcut.hook);
    return runCommand(hooks, Key::Other);
}

bool Control::doubleClicked()
{
    return runCommand(traits.onDoubleClick, Key::Mouse);
}

bool Control::rightClicked()
{
    return runCommand(traits.onRightClick, Key::Mouse);
}

// Without a widget to open beside, a rectangle of one pixel at the mouse pointer takes its place.
QRect Control::menuPlace() const
{
    const QWidget* shown = focusWidget();
    return shown ? QRect(shown->mapToGlobal(QPoint()), shown->size()) : QRect(QCursor::pos(), QSize(1, 1));
}

// The result tells whether there were hooks to run, not whether they succeeded: a refusal inside
// the attempt still gives true. The commit stands inside the attempt because it may throw as well.
bool Control::runCommand(const std::vector<Hook>& hooks, Key key)
{
    if (hooks.empty())
        return false;
    form_->attempt([&] {
        commit();
        runHooks(hooks, key);
    });
    return true;
}

} // namespace obrix::ui
