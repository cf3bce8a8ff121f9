#include "framework/ui/form_window.h"

#include "framework/data/zq.h"
#include "framework/ui/buttons.h"
#include "framework/ui/controls/container.h"
#include "framework/ui/controls/label.h"
#include "framework/ui/form.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace obrix::ui {

namespace {

/// Hooks that send the focus round in a circle must not hang the program.
constexpr int maxRedirections = 100;
/// The real one is not known before the window is shown.
constexpr int titleHeight = 28;

bool goesBack(Key key)
{
    return key == Key::BackTab || key == Key::Up;
}

std::optional<Key> moveOf(QKeyCombination keys)
{
    if (keys.key() == Qt::Key_Backtab || keys == (Qt::SHIFT | Qt::Key_Tab))
        return Key::BackTab;
    if (keys.keyboardModifiers() != Qt::NoModifier)
        return std::nullopt;
    switch (keys.key()) {
    case Qt::Key_Return:
        return Key::Enter;
    case Qt::Key_Tab:
        return Key::Tab;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    default:
        return std::nullopt;
    }
}

/// The wheel would change these without their being entered.
bool stepsOnWheel(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTabBar*>(widget);
}

/// Whether Tab and Enter lead to the control.
bool isOnTheWay(const Control& control)
{
    for (const Control* each = &control; each; each = each->parent())
        if (!each->traits.tabStop)
            return false;
    return control.takesFocus();
}

/// The words a control is known by: its own text, or else the caption before it, or else its tip.
QString wordsOf(const Control& control)
{
    if (const QString own = control.text(); !own.isEmpty())
        return own;
    if (control.traits.caption && !control.traits.caption->text().isEmpty())
        return control.traits.caption->text();
    return control.traits.tip;
}

/// The names of the keys that a control's tip tells: those that press it, and those of its double and right clicks.
QString namesOf(const Control& control)
{
    std::vector<QKeyCombination> keys = control.ownKeys();
    if (!control.traits.onDoubleClick.empty())
        keys.push_back(Qt::Key_F4);
    if (!control.traits.onRightClick.empty())
        keys.push_back(Qt::SHIFT | Qt::Key_F10);
    QStringList names;
    for (const QKeyCombination key : keys)
        names << QKeySequence(key).toString(QKeySequence::NativeText);
    return names.join(", ");
}

/// A control without words of its own, as a check box beside its caption, is known by the caption; so the caption
/// underlines the letter the control took from it, unless the caption shows a letter already. A caption names only the
/// first control after it: an icon button further on in the row would otherwise lend its letter to the box that the
/// caption names.
void showOnCaption(const Control& control, Qt::Key letter, const std::vector<Control*>& controls)
{
    auto* caption = dynamic_cast<Label*>(control.traits.caption);
    if (!caption || !control.text().isEmpty() || caption->traits.accessKey != Qt::Key_unknown ||
        caption->shownLetter() != Qt::Key_unknown)
        return;
    const auto named = std::ranges::find_if(controls, [caption](const Control* each) {
        return each->traits.caption == caption && !dynamic_cast<const Label*>(each);
    });
    if (named == controls.end() || *named != &control)
        return;
    // A letter taken from the tip is not in the caption's words.
    if (const std::vector<Qt::Key> letters = lettersOf(caption->text());
        std::ranges::find(letters, letter) != letters.end())
        caption->showLetter(letter);
}

} // namespace

QWidget* frontWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

int titleWidth(const QWidget& window)
{
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 3 / 2);
    const QFontMetrics metrics(font);
    // The icon and three buttons, with the frame's margins.
    return metrics.horizontalAdvance(window.windowTitle()) + 6 * metrics.height();
}

FocusReturn::FocusReturn() : window_(frontWindow()), widget_(window_ ? window_->focusWidget() : nullptr) {}

FocusReturn::~FocusReturn()
{
    if (!window_ || !window_->isVisible())
        return;
    window_->activateWindow();
    if (widget_ && widget_->window() == window_)
        widget_->setFocus(Qt::ActiveWindowFocusReason);
}

FormWindow::FormWindow(Form& form) : form_(form) {}

FormWindow::~FormWindow()
{
    for (Control* control : controls_)
        control->dropHooks();
}

QWidget* FormWindow::enlist(Control& control, Control* parent)
{
    controls_.push_back(&control);
    QWidget* widget = control.build(form_, parent);
    // A click must not move Qt's focus before the leave hooks have agreed.
    if (QWidget* keys = control.focusWidget(); keys && keys->focusPolicy() != Qt::NoFocus)
        keys->setFocusPolicy(Qt::TabFocus);
    if (control.traits.startsFocused)
        wanted_ = Journey{[this, &control] { return entrance(control); }};
    return widget;
}

void FormWindow::addShortcut(QKeyCombination keys, std::function<void()> action, std::function<bool()> applies)
{
    shortcuts_.push_back({keys, std::move(action), std::move(applies)});
}

void FormWindow::refresh()
{
    renewLetters();
    for (Control* control : controls_) {
        const Control::Traits& traits = control->traits;
        QWidget* widget = control->widget();
        if (!traits.enabledIf.empty())
            widget->setEnabled(allHold(traits.enabledIf));
        if (!traits.visibleIf.empty())
            widget->setVisible(allHold(traits.visibleIf));
        control->refresh();
    }
    afterRefresh();
}

void FormWindow::beforeShowing(const std::function<void()>& opened)
{
    verdict_.reset();
    current_ = nullptr;
    if (!wanted_)
        wanted_ = Journey{[this] { return neighbour(nullptr, Key::Tab); }};
    // Posted events come before input, so no key that is typed ahead finds the form unready.
    const auto open = [this, opened] {
        --depth_;
        if (opened)
            attempt(opened);
        else
            settle();
    };
    QMetaObject::invokeMethod(this, open, Qt::QueuedConnection);
    ++depth_;

    // A title and the close button, and neither minimise nor maximise: the form stands over the window that waits
    // for it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowStaysOnTopHint, staysOnTop);
    setParent(frontWindow(), flags);
    const QScreen* display = parentWidget() ? parentWidget()->screen() : screen();
    const QRect desktop = display->availableGeometry();
    const QPoint corner = desktop.center() - rect().center() - QPoint(0, titleHeight / 2);
    move(std::max(corner.x(), desktop.left()), std::max(corner.y(), desktop.top()));
    qApp->installEventFilter(this);
}

bool FormWindow::run(const std::function<void()>& opened)
{
    const FocusReturn back;
    beforeShowing(opened);
    const bool confirmed = exec() == Accepted;
    // Closing hides the window; one still shown had its wait ended by the application's quit, and every later wait
    // would end at once as well, so the command that opened it has to give up rather than ask again.
    const bool abandoned = isVisible();
    qApp->removeEventFilter(this);
    setParent(nullptr, windowFlags());
    if (abandoned)
        throw ProgramEnd();
    return confirmed;
}

void FormWindow::showModeless(const std::function<void()>& opened, std::function<void()> closed)
{
    beforeShowing(opened);
    // It stands over the main window, the one that all others stand over; so the main window, brought back to the
    // front once the command is over, does not hide it.
    QWindow* main = parentWidget() ? parentWidget()->windowHandle() : nullptr;
    while (main && main->transientParent())
        main = main->transientParent();
    // A window of its own all the same, for it may outlive the one it was opened from.
    setParent(nullptr, windowFlags());
    create();
    windowHandle()->setTransientParent(main);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(
        this, &QDialog::finished, this,
        [this, closed = std::move(closed)] {
            qApp->removeEventFilter(this);
            // The form may be destroyed by `closed`, so that happens once this signal is over.
            QMetaObject::invokeMethod(qApp, closed, Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
    show();
    raise();
    // The main window takes the keys back as the command ends; they come here after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                activateWindow();
        },
        Qt::QueuedConnection);
}

void FormWindow::repeat(int milliseconds, std::function<void()> action)
{
    auto* timer = new QTimer(this);
    timer->setInterval(milliseconds);
    connect(timer, &QTimer::timeout, this, [this, action = std::move(action)] {
        if (isVisible() && depth_ == 0)
            action();
    });
    timer->start();
}

void FormWindow::giveKeys()
{
    std::set<int> taken;
    for (const auto& each : shortcuts_)
        taken.insert(each.keys.toCombined());
    for (Control* control : controls_)
        if (control->traits.caption && control->traits.caption->traits.accessKey != Qt::Key_unknown)
            if (const QKeyCombination key = Qt::ALT | control->traits.caption->traits.accessKey;
                taken.insert(key.toCombined()).second) {
                addShortcut(key, [this, control] {
                    form_.attempt([&] {
                        if (form_.current())
                            form_.current()->commit();
                        focus(*control);
                    });
                });
                shortcuts_.back().enters = control;
            }
    // A caption without a letter to give, as "...", leaves the tip to give one. What Tab passes by needs a key, so it
    // chooses first; the buttons on the way get what is left, and each shows its letter underlined. A button with a key
    // of its own, as F5, gets one of the letters left over in its caption, for whoever does not know that key; a letter
    // that only its tip would show is of no use to him.
    const auto wantsLetter = [](const Control& control, bool hasKey) {
        const std::vector<QKeyCombination> keys = control.ownKeys();
        return hasKey ? !keys.empty() && accessKeyOf(keys) == Qt::Key_unknown : keys.empty();
    };
    // Any letter that the button shows comes before one of its tip.
    const auto lettersFor = [](const Control& control, bool hasKey) {
        if (hasKey)
            return lettersOf(control.text());
        std::vector<Qt::Key> letters = lettersOf(wordsOf(control));
        std::ranges::copy(lettersOf(control.traits.tip), std::back_inserter(letters));
        return letters;
    };
    // Each page of a set gives its letters anew, since only one of them is seen at a time; what stands outside the
    // pages chooses first, and its letters are taken on every page.
    std::map<const Control*, std::set<int>> takenOnPage;
    const auto freeOn = [&](const Control* page, QKeyCombination key) {
        if (taken.contains(key.toCombined()))
            return false;
        if (page)
            return !takenOnPage[page].contains(key.toCombined());
        return std::ranges::none_of(takenOnPage,
                                    [&](const auto& each) { return each.second.contains(key.toCombined()); });
    };
    for (const bool onPages : {false, true})
        for (const bool hasKey : {false, true})
            for (const bool onTheWay : {false, true})
                for (Control* control : controls_) {
                    const Control* page = pageOf(*control);
                    if (!control->isPressable() || (page != nullptr) != onPages || isOnTheWay(*control) != onTheWay ||
                        !wantsLetter(*control, hasKey))
                        continue;
                    for (const Qt::Key letter : lettersFor(*control, hasKey)) {
                        const QKeyCombination key = Qt::ALT | letter;
                        if (!freeOn(page, key))
                            continue;
                        (page ? takenOnPage[page] : taken).insert(key.toCombined());
                        control->addOwnKey(key);
                        showOnCaption(*control, letter, controls_);
                        std::function<bool()> applies;
                        if (page)
                            applies = [page] { return page->widget()->isVisible(); };
                        addShortcut(
                            key, [control] { control->pressByKey(); }, std::move(applies));
                        shortcuts_.back().letterOf = control;
                        shortcuts_.back().words = control->text();
                        break;
                    }
                }
    if (!form_.showsTips())
        return;
    for (const Control* control : controls_) {
        QWidget* widget = control->widget();
        if (const QString names = namesOf(*control); !names.isEmpty() && !widget->toolTip().contains(names))
            widget->setToolTip(widget->toolTip().isEmpty() ? names : widget->toolTip() + " (" + names + ')');
    }
}

bool FormWindow::isFree(QKeyCombination keys) const
{
    return std::ranges::none_of(shortcuts_, [keys](const Shortcut& each) { return each.keys == keys; });
}

void FormWindow::renewLetters()
{
    for (Shortcut& letter : shortcuts_) {
        if (!letter.letterOf)
            continue;
        Control& control = *letter.letterOf;
        QString words = control.text();
        if (words == letter.words)
            continue;
        letter.words = std::move(words);
        // Chosen afresh, as the form would have given it had the caption been this from the start.
        const std::vector<Qt::Key> letters = lettersOf(letter.words);
        const auto free = std::ranges::find_if(letters, [&](Qt::Key each) {
            const QKeyCombination keys = Qt::ALT | each;
            return keys == letter.keys || isFree(keys);
        });
        if (free == letters.end() || (Qt::ALT | *free) == letter.keys)
            continue;
        const QString before = namesOf(control);
        control.dropOwnKey(letter.keys);
        letter.keys = Qt::ALT | *free;
        control.addOwnKey(letter.keys);
        // The tip named the keys on its own or after its words.
        QWidget* widget = control.widget();
        const QString tip = widget->toolTip(), after = namesOf(control);
        if (tip == before)
            widget->setToolTip(after);
        else if (const QString named = " (" + before + ')'; tip.endsWith(named))
            widget->setToolTip(tip.chopped(named.size()) + " (" + after + ')');
    }
}

QStringList FormWindow::unreachable() const
{
    QStringList found;
    for (const Control* control : controls_) {
        const QWidget* widget = control->widget();
        if (control->isPressable() && widget->isEnabled() && widget->isVisibleTo(this) && !isOnTheWay(*control) &&
            control->ownKeys().empty())
            found << wordsOf(*control);
        else if (isShownPicker(*control) && std::ranges::none_of(controls_, [&](const Control* other) {
                     return isStop(*other) && passesF4(*other) && pickerBeside(*other) == control;
                 }))
            found << wordsOf(*control) + " (dvojklik)";
        else if (!control->isPressable() && control->traits.onDoubleClick.empty() && canEnter(*control) &&
                 !isOnTheWay(*control) && control->ownKeys().empty() &&
                 std::ranges::none_of(shortcuts_, [&](const Shortcut& each) { return each.enters == control; }))
            found << wordsOf(*control) + " (Tab)";
    }
    return found;
}

bool FormWindow::guarded(const std::function<void()>& hook)
{
    const QScopedValueRollback busy(depth_, depth_ + 1);
    const Zq& zq = form_.zq();
    const bool held = zq.attempt([&] {
        hook();
        form_.store();
    });
    if (!held) {
        verdict_.reset();
        postponed_ = {};
        if (wanted_)
            wanted_->leaves = false;
    }
    if (!verdict_)
        zq.attempt([this] { refresh(); });
    if (zq.station.ended)
        verdict_ = false;
    return held;
}

bool FormWindow::attempt(const std::function<void()>& hook)
{
    const bool held = guarded(hook);
    settle();
    return held;
}

void FormWindow::settle()
{
    if (depth_ > 0 || !isVisible())
        return;
    const QScopedValueRollback busy(depth_, 1);
    // Conditions are the caller's code too, and are evaluated on the way.
    form_.zq().attempt([this] {
        for (int round = 0; round < maxRedirections && !verdict_; ++round) {
            if (wanted_)
                travel(*std::exchange(wanted_, {}));
            else if (postponed_)
                std::exchange(postponed_, {})();
            else if (current_ && !(current_->widget()->isEnabled() && current_->widget()->isVisibleTo(this)))
                travel({[this] { return neighbour(current_, Key::Tab); }, Key::Other, false});
            else
                break;
        }
    });
    wanted_.reset();
    if (form_.zq().station.ended)
        verdict_ = false;
    if (verdict_)
        done(*verdict_ ? Accepted : Rejected);
    else
        showFocus();
}

void FormWindow::later(std::function<void()> action)
{
    postponed_ = std::move(action);
    settle();
}

void FormWindow::focus(Control& control, Key key)
{
    wanted_ =
        Journey{[this, &control] { return entrance(control); }, key, !control.contains(current_), key == Key::Mouse};
    settle();
}

void FormWindow::moveOn(Key key)
{
    ++moves_;
    const bool presses = key == Key::Enter && current_ && current_->traits.enterPresses;
    wanted_ = Journey{.destination = [this, key] { return neighbour(current_, key); }, .key = key, .presses = presses};
    settle();
}

void FormWindow::finish(bool confirmed)
{
    verdict_ = confirmed;
    settle();
}

void FormWindow::press(Control& button, Key key, bool returnsFocus, const std::function<void()>& action)
{
    later([this, &button, key, returnsFocus, action] {
        Control* const origin = current_;
        if (!button.admitsFocus())
            return;
        const auto destination = [&] { return button.admitsFocus() ? &button : current_; };
        if (origin != &button && !travel({.destination = destination, .key = key, .isAimed = true}))
            return;
        if (current_ != &button)
            return;
        guarded(action);
        if (returnsFocus && origin && !wanted_)
            wanted_ = Journey{[this, origin] { return entrance(*origin); }};
    });
}

bool FormWindow::validate()
{
    return !current_ || !current_->isEdited() || guarded([this] { current_->leave(Key::Mouse); });
}

bool FormWindow::travel(Journey journey)
{
    if (current_ && journey.leaves && !guarded([&] { current_->leave(journey.key); }))
        return false;
    if (verdict_)
        return false;
    if (wanted_) {
        Journey redirected = *std::exchange(wanted_, {});
        if (!journey.isAimed || redirected.destination() == current_)
            journey.destination = redirected.destination;
    }
    Control* next = journey.destination();
    if (next == current_ && journey.isAimed)
        return false;
    if (journey.leaves && !leaveGroups(next, journey.key))
        return false;
    arrive(next, journey.key);
    if (journey.presses && current_ == next && next && next->isPressable() && !wanted_ && !verdict_)
        next->pressByKey();
    return !wanted_ && !verdict_;
}

bool FormWindow::leaveGroups(const Control* next, Key key)
{
    for (Control* group = current_ ? current_->parent() : nullptr; group && !group->contains(next);
         group = group->parent())
        if (!group->traits.onLeave.empty() && !guarded([&] { group->leave(key); }))
            return false;
    return true;
}

void FormWindow::arrive(Control* next, Key key)
{
    std::vector<Control*> entered;
    for (Control* control = next; control && (control == next || !control->contains(current_));
         control = control->parent())
        entered.insert(entered.begin(), control);
    current_ = next;
    showFocus();

    const bool held = guarded([&] {
        for (Control* control : entered)
            control->enter(key);
    });
    if (!held && !wanted_)
        wanted_ = Journey{[this, key] { return neighbour(current_, key); }, key};
    // A control that passes the focus on was never entered, so there is nothing to check.
    if (wanted_)
        wanted_->leaves = false;
}

void FormWindow::showFocus()
{
    QWidget* holder = focusWidget();
    if (!current_)
        setFocus();
    else if (!holder || (holder != current_->focusWidget() && !current_->focusWidget()->isAncestorOf(holder)))
        current_->focusWidget()->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::canEnter(const Control& control) const
{
    return control.takesFocus() && control.widget()->isEnabled() && control.widget()->isVisibleTo(this) &&
           control.admitsFocus();
}

bool FormWindow::isStop(const Control& control) const
{
    return isOnTheWay(control) && canEnter(control);
}

bool FormWindow::isShownPicker(const Control& control) const
{
    const QWidget* widget = control.widget();
    return !control.traits.onDoubleClick.empty() && !isOnTheWay(control) && widget->isEnabled() &&
           widget->isVisibleTo(this);
}

bool FormWindow::passesF4(const Control& control)
{
    const auto isF4 = [](const Control::Shortcut& each) { return each.keys == QKeyCombination(Qt::Key_F4); };
    return control.traits.onDoubleClick.empty() && std::ranges::none_of(control.traits.onKey, isF4) &&
           !qobject_cast<const QComboBox*>(control.focusWidget());
}

Control* FormWindow::pickerBeside(const Control& from) const
{
    const auto at = std::ranges::find(controls_, &from) - controls_.begin();
    // Only a box that Tab passes by on its way to or from `from`: one further off may stand rows away on a long page.
    const auto nearestOn = [&](std::ptrdiff_t step) -> std::pair<Control*, std::ptrdiff_t> {
        for (auto place = at + step; place >= 0 && place < std::ssize(controls_) && !isStop(*controls_[place]);
             place += step)
            if (isShownPicker(*controls_[place]))
                return {controls_[place], std::abs(place - at)};
        return {nullptr, std::ssize(controls_)};
    };
    const auto before = nearestOn(-1), after = nearestOn(1);
    // Of two as near, the one before.
    return after.second < before.second ? after.first : before.first;
}

Control* FormWindow::neighbour(const Control* from, Key key) const
{
    const auto count = std::ssize(controls_);
    const auto step = goesBack(key) ? count - 1 : 1;
    auto place = from ? std::find(controls_.begin(), controls_.end(), from) - controls_.begin() : count - 1;
    for (auto tried = 0; tried < count; ++tried) {
        place = (place + step) % count;
        bool stops = true;
        for (const Control* control = controls_[place]; control; control = control->parent())
            stops = stops && control->traits.tabStop;
        if (stops && canEnter(*controls_[place]))
            return controls_[place];
    }
    return nullptr;
}

Control* FormWindow::entrance(Control& control) const
{
    Control* listed = &control;
    while (std::find(controls_.begin(), controls_.end(), listed) == controls_.end())
        listed = listed->parent();
    for (Control* inner = &control; inner->parent(); inner = inner->parent())
        inner->parent()->reveal(*inner);
    return canEnter(*listed) ? listed : neighbour(listed, Key::Tab);
}

Control* FormWindow::controlAt(QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget())
        for (Control* control : controls_)
            if (control->widget() == widget)
                return control;
    return nullptr;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A button's underlined letter would press it past the hooks; the key comes by as a press instead.
        if (target == (focusWidget() ? focusWidget() : this) && isAccessKey(keysOf(*static_cast<QKeyEvent*>(event)))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        // A key that its widget ignores comes by again on its way up.
        if (target != (focusWidget() ? focusWidget() : this))
            return false;
        return depth_ > 0 || takeKey(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        return target->window() == this && takeMouse(*target, *event);
    default:
        return false;
    }
}

void FormWindow::keepSize(QSize size)
{
    keepsSize_ = true;
    setFixedSize(size);
}

bool FormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) {
        interrupted_ = true;
        for (Control* control : controls_)
            control->showHeld();
    }
    const bool taken = QDialog::event(event);
    // The layout has measured its contents again: a row shown since may need more room than the window has.
    if (event->type() == QEvent::LayoutRequest && keepsSize_ && layout())
        if (const QSize needed = size().expandedTo(layout()->totalMinimumSize()); needed != size())
            setFixedSize(needed);
    return taken;
}

bool FormWindow::takeKey(const QKeyEvent& event)
{
    // A menu that the key opens appears at the control, not wherever the mouse pointer rests.
    std::optional<KeyMenuPlace> menuPlace;
    if (current_) {
        menuPlace.emplace(current_->menuPlace());
        if (current_->runShortcut(event))
            return true;
        // The keys of the mouse's double and right click, the same in every form.
        const QKeyCombination pressed = keysOf(event);
        if (pressed == QKeyCombination(Qt::Key_F4) && current_->doubleClicked())
            return true;
        if (isMenuKey(pressed) && current_->rightClicked())
            return true;
        Control::KeyUse use = Control::KeyUse::Done;
        form_.zq().attempt([&] { use = current_->keyPressed(event); });
        if (use != Control::KeyUse::Form)
            return use == Control::KeyUse::Done;
    }
    const QKeyCombination keys = keysOf(event);
    for (const Shortcut& each : shortcuts_) {
        if (each.keys == keys && (!each.applies || each.applies())) {
            each.action();
            return true;
        }
    }
    // A list opens its own; a box that is only shown is picked from the controls around it, never from another page.
    if (keys == QKeyCombination(Qt::Key_F4) && current_ && passesF4(*current_))
        if (Control* box = pickerBeside(*current_)) {
            if (form_.attempt([this] { current_->commit(); }))
                box->doubleClicked();
            return true;
        }
    if (isAccessKey(keys))
        return true;
    if (const auto key = moveOf(keys)) {
        moveOn(*key);
        return true;
    }
    if (keys.key() != Qt::Key_Escape)
        return false;
    escape(false);
    return true;
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        escape(false);
}

bool FormWindow::takeMouse(QWidget& target, QEvent& event)
{
    if (event.type() == QEvent::MouseMove)
        return swallowsDrag_;
    if (event.type() == QEvent::MouseButtonRelease)
        return std::exchange(swallowsDrag_, false);
    Control* control = controlAt(&target);
    if (!control)
        return false;
    if (event.type() == QEvent::Wheel)
        return control != current_ && stepsOnWheel(&target) && !control->expands();
    if (event.type() == QEvent::ContextMenu)
        return !control->traits.onRightClick.empty() || (control != current_ && control->takesFocus());
    swallowsDrag_ = false;
    return depth_ > 0 || takePress(*control, target, static_cast<QMouseEvent&>(event));
}

bool FormWindow::takePress(Control& control, QWidget& target, const QMouseEvent& event)
{
    if (!target.isEnabled())
        return false;
    if (&control != current_ && control.takesFocus() && control.entersOnMousePress()) {
        interrupted_ = false;
        later([&] {
            if (canEnter(control))
                wanted_ = Journey{[&] { return canEnter(control) ? &control : current_; }, Key::Mouse, true, true};
        });
        // After a dialog the mouse button is up again, and the press would stick.
        if (&control != current_ || interrupted_ || !isVisible())
            return true;
        // The click that enters a box leaves its text selected.
        if (qobject_cast<QLineEdit*>(&target) && event.button() == Qt::LeftButton &&
            event.type() == QEvent::MouseButtonPress)
            return swallowsDrag_ = true;
    }
    if (event.button() == Qt::RightButton)
        return control.rightClicked();
    return event.type() == QEvent::MouseButtonDblClick && control.doubleClicked();
}

void FormWindow::escape(bool byMouse)
{
    if (cancel)
        cancel(byMouse);
    else
        finish(false);
}

void FormWindow::reject()
{
    if (depth_ == 0)
        escape(true);
}

} // namespace obrix::ui
