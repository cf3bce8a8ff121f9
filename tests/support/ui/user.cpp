/*
 * Plays a user at the program's windows with key and mouse events of its own making. A command
 * runs on a Fiber: `act` queues an action for the event loop, `resume` switches to the command's
 * stack, and `whenIdle` switches back once the loop has run dry several times with the same window
 * in front. Between two steps the command stands still, so queries read the widgets directly. A
 * step needs a command that `start` or `run` has begun, and one that cannot be done throws through
 * `fail` with a description of the screen. The destructor closes whatever is still open.
 */
#include "support/ui/user.h"

#include "framework/ui/box_control.h"
#include "framework/ui/controls/container.h"
#include "framework/ui/controls/label.h"
#include "framework/ui/desktop.h"
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"
#include "framework/values/text.h"
#include "support/ui/fiber.h"
#include "support/ui/screen_text.h"

#include <QAbstractEventDispatcher>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <cmath>

namespace obrix::test {

namespace {

/// Turns of the event loop in which the same window stays in front before the program counts as waiting.
constexpr int roundsToSettle = 3;

/// The offscreen platform complains of every window it shows.
void printUnlessPlatformChatter(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && !text.startsWith("QStandardPaths"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QWidget* front()
{
    // An open popup takes the input before the window beneath it, so it is asked for first.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* window = ui::frontWindow(); window && window->isVisible())
        return window;
    // Tooltip windows are passed over, or a passing notice would count as the window that waits
    // for the user.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::ToolTip)
            return window;
    return nullptr;
}

// A dialog is ended with the result Rejected, which returns from its exec(); another window gets
// an ordinary close. Null does nothing.
void closeByForce(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else if (window)
        window->close();
}

QString described(const QWidget* window)
{
    return window ? '"' + window->windowTitle() + "\": " + textsIn(*window).join(" | ") : "nothing";
}

// `find` asks twice: first with `byGroup` false, for the control's own text, tip, name or caption,
// then with it true, for its field or the title of a group around it.
bool answersTo(const ui::Control& control, const QString& name, bool byGroup)
{
    // Both sides go through `bare`, so "Název" finds "Název:". An empty text is turned down first,
    // or a control without a tip or name would answer to an empty name.
    const auto isName = [&](const QString& text) { return !text.isEmpty() && bare(text) == bare(name); };
    if (!byGroup && (isName(control.text()) || isName(control.traits.tip)))
        return true;
    if (const auto* box = dynamic_cast<const ui::BoxControl*>(&control); byGroup && box && isName(box->field().name))
        return true;
    // The walk starts at the control itself and climbs, so a name or caption set on a parent also
    // names the controls within it.
    for (const ui::Control* each = &control; each; each = each->parent()) {
        if (byGroup ? isName(each->text()) : isName(each->traits.name))
            return true;
        if (!byGroup && each->traits.caption && isName(each->traits.caption->text()))
            return true;
    }
    return false;
}

// Qt takes a click on a check box or radio button only over its mark and text, and the centre of a
// wide one can miss both. One of 200 x 20 is therefore clicked at (6, 10).
QPoint handleOf(const QWidget& widget)
{
    const bool atLeft = qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget);
    return atLeft ? QPoint(6, widget.height() / 2) : widget.rect().center();
}

} // namespace

class User::Screen : public ui::Desktop {
public:
    explicit Screen(const User& user) : user_(user) {}

    bool showError(const ErrorReport& report) override
    {
        // Read at each error, so a test may switch `expectsErrors` on and off between steps.
        if (user_.expectsErrors)
            return Desktop::showError(report);
        // No form opens here: the error fails the test at once, and the command is not left
        // waiting for an answer to it.
        ADD_FAILURE() << "error form: " << qPrintable(report.message) << " (" << qPrintable(report.program) << ")";
        return true;
    }

private:
    const User& user_;
};

User::User(Workstation& workstation) : workstation_(workstation), screen_(std::make_unique<Screen>(*this))
{
    qInstallMessageHandler(printUnlessPlatformChatter);
    // Message boxes and file pickers must be Qt widgets, since `answer` and `pick` look for their
    // buttons and edit box.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Windows come and go between steps; closing the last one must not end the application under
    // the test.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setUpLook();
    screen_->attach(workstation.station);
    screen_->noticed = [this](const QString& text) { notices_ << text; };
    screen_->statusShown = [this](const QString& text) { statuses_ << text; };
    workstation.interaction.target = screen_.get();
    workstation.station.printers = printers_;
    // The signal comes when the event loop has nothing left to do and is about to sleep, which is
    // the only moment at which `whenIdle` can tell that the program waits.
    idle_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                             [this] { whenIdle(); });
}

User::~User()
{
    // Asked before anything is closed, because the loop below would clear the box away. A test
    // that has already failed gets no second failure for the box its broken step left behind.
    if (!message().isEmpty() && !testing::Test::HasFailure())
        ADD_FAILURE() << "a box was left open: " << qPrintable(message());
    // The variables of the test are gone by now, and an ended station runs no more hooks.
    workstation_.station.ended = workstation_.station.ended || !isDone();
    // Each try closes one window and lets the command run to its next wait, so nested dialogs go
    // from the front backwards. `act` throws once the command has ended, hence the test before
    // each try.
    for (int tries = 0; !isDone() && tries < 50; ++tries)
        act([] { closeByForce(front()); });
    // The command's function refers to this object, so the destructor must not return while it
    // still runs.
    if (!isDone()) {
        ADD_FAILURE() << "the command does not end; on the screen is " << qPrintable(described(front()));
        std::abort();
    }
    QObject::disconnect(idle_);
    workstation_.interaction.target = nullptr;
}

User& User::start(std::function<void()> command)
{
    // Throws when an earlier command still runs; its Fiber would otherwise be replaced in
    // mid-work.
    finish();
    command_ = std::make_unique<Fiber>([this, command = std::move(command)] {
        try {
            workstation_.zq.attempt(command);
        } catch (const std::exception& exception) {
            // The exception is turned into a failure here, on the command's own stack, and the
            // command then counts as ended.
            ADD_FAILURE() << exception.what();
        }
    });
    // Runs the command at once, up to its first wait or its end, so the next step already finds
    // its window.
    resume();
    return *this;
}

User& User::run(void addCommands(Commands&), const QString& key)
{
    Commands commands;
    addCommands(commands);
    if (!commands.contains(key))
        fail("there is no command \"" + key + '"');
    // The function is captured by value: `commands` is gone when this returns, while the command
    // may still be waiting.
    return start([this, command = commands.at(key)] { command(workstation_.books); });
}

void User::finish()
{
    if (!isDone())
        fail("the command is still running");
}

bool User::isDone() const
{
    // Also true before the first `start`.
    return !command_ || command_->hasEnded();
}

void User::resume()
{
    // The count starts anew with each step, or rounds left from the last one would cut this one
    // short.
    quietRounds_ = 0;
    command_->resume();
    QWidget* window = isDone() ? nullptr : front();
    // A window is photographed the first time it is in front after a step. The mark is kept on the
    // window itself, so coming back to it takes no second picture; `page` therefore calls `shot`
    // itself.
    if (window && !window->property("photographed").toBool()) {
        window->setProperty("photographed", true);
        shot(window->windowTitle());
    }
}

void User::whenIdle()
{
    QWidget* window = front();
    // The loop is turning outside the command's stack. A modal window there would wait for ever,
    // as no step can reach it, so it is reported and closed.
    if (isDone() || !command_->isRunning()) {
        if (window && window->isModal()) {
            ADD_FAILURE() << "opened outside User::start: " << qPrintable(described(window));
            closeByForce(window);
        }
        return;
    }
    // The old pointer is only compared, so it does not matter if its window is gone by now.
    if (std::exchange(lastFront_, window) != window)
        quietRounds_ = 0;
    // With `roundsToSettle` at 3, rounds 1 to 3 pass and the fourth suspends. A new window in
    // front sets the count to 0 first, so that round counts as its first. `suspend` returns here
    // when `resume` is next called.
    if (++quietRounds_ > roundsToSettle)
        command_->suspend();
    // Without this the loop would go to sleep, and no further round would come to be counted.
    QAbstractEventDispatcher::instance()->wakeUp();
}

// The action is queued before `resume`, and runs when the event loop on the command's stack takes
// it up. If it opens a dialog, it is still under way when this returns, so an action must capture
// by value whatever it uses afterwards.
User& User::act(std::function<void()> action)
{
    if (isDone())
        fail("the command has ended");
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
    resume();
    return *this;
}

User& User::shot(const QString& name)
{
    // The number goes up even when no pictures are asked for.
    if (const QString stem = shotPath(++shots_, name); !stem.isEmpty()) {
        QWidget& shown = window();
        shown.grab().save(stem + ".png");
        // A window that leaves the screen hides part of itself from the user. At a scale between whole numbers the
        // screen and a window that fills it are each rounded to whole points, and may come out one apart.
        const qreal scale = shown.devicePixelRatioF();
        // At a scale of 1.25 the screen's rectangle is let out by one point to the right and the
        // bottom; at 1 or 2 it is taken as it is.
        const int rounding = scale == std::floor(scale) ? 0 : 1;
        if (const QRect screen = shown.screen()->geometry();
            !screen.adjusted(0, 0, rounding, rounding).contains(shown.frameGeometry()))
            ADD_FAILURE() << "\"" << qPrintable(shown.windowTitle()) << "\" takes " << shown.frameGeometry().width()
                          << " x " << shown.frameGeometry().height() << " at " << shown.x() << ", " << shown.y()
                          << " of a screen of " << screen.width() << " x " << screen.height();
    }
    return *this;
}

// Asks `front` and not `window`, which itself calls this when nothing is open and would never come
// back.
void User::fail(const QString& reason) const
{
    throw std::runtime_error((reason + "; on the screen is " + described(isDone() ? nullptr : front())).toStdString());
}

QWidget& User::window() const
{
    if (isDone() || !front())
        fail("no window is open");
    return *front();
}

// Steps call this before they send anything, so an unexpected box stops the test instead of
// swallowing its keys.
void User::refuseMessage() const
{
    if (qobject_cast<QMessageBox*>(&window()))
        fail("unexpected box");
}

ui::FormWindow& User::form() const
{
    refuseMessage();
    auto* form = dynamic_cast<ui::FormWindow*>(&window());
    if (!form)
        fail("the front window is no form");
    return *form;
}

// Gives null when nothing answers, but throws when the front window is no form.
ui::Control* User::find(const Target& target) const
{
    for (const bool byGroup : {false, true}) {
        // The count starts again in the second pass, so matches by a control's own name and by its
        // group are never added together.
        int index = target.index;
        for (ui::Control* control : form().controls()) {
            const bool isFurniture = dynamic_cast<ui::Container*>(control) || dynamic_cast<ui::Label*>(control) ||
                                     dynamic_cast<ui::Gap*>(control);
            // `index--` comes last, so only controls that answer are counted. With index 1 the
            // first match compares 1 and leaves 0, and the second is returned.
            if (!isFurniture && control->widget()->isVisible() && answersTo(*control, target.name, byGroup) &&
                index-- == 0)
                return control;
        }
    }
    return nullptr;
}

ui::Control& User::control(const Target& target) const
{
    ui::Control* control = find(target);
    if (!control)
        fail("there is no \"" + target.name + '"');
    return *control;
}

QWidget& User::clickable(const Target& target) const
{
    refuseMessage();
    // `find` throws on a window that is no form, so in other dialogs only the search for buttons
    // below is used.
    const ui::Control* found = dynamic_cast<ui::FormWindow*>(&window()) ? find(target) : nullptr;
    QWidget* widget = found ? found->focusWidget() : nullptr;
    int index = target.index;
    // Reached by the single options of a group and the buttons of Qt's dialogs, which are no
    // controls of a form. A tool tip must match to the letter here, while a caption goes through
    // `bare`.
    for (auto* button : window().findChildren<QAbstractButton*>())
        if (!widget && button->isVisible() &&
            (bare(button->text()) == bare(target.name) || button->toolTip() == target.name) && index-- == 0)
            widget = button;
    if (!widget)
        fail("there is no \"" + target.name + '"');
    if (!widget->isEnabled())
        fail('"' + target.name + "\" is greyed out");
    // A scroll area gets its mouse events through its viewport, so a click has to be sent there.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return *area->viewport();
    // A box built around a line edit, such as a spin box, is entered through that inner edit.
    auto* inner = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return inner ? *inner : *widget;
}

void User::sendKey(QKeyCombination keys, const QString& text)
{
    // Held weakly, because the press may close the window and delete the widget before the release
    // is sent.
    const QPointer<QWidget> widget = window().focusWidget() ? window().focusWidget() : &window();
    // As from the keyboard, a press is first offered as a shortcut. A list popup takes Enter there and closes, and the
    // press then reaches nothing.
    act([=] {
        for (const auto type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, keys.key(), keys.keyboardModifiers(), text);
            // Accepting a ShortcutOverride tells Qt that the widget wants the key for itself, so
            // that event has to start out unaccepted.
            event.setAccepted(type != QEvent::ShortcutOverride);
            QSpontaneKeyEvent::setSpontaneous(&event);
            if (widget && widget->isVisible())
                qApp->notify(widget, &event);
        }
    });
}

User& User::type(const QString& text)
{
    for (const QChar character : text) {
        // Asked before each character, so a box that opens after the third one stops the text
        // there.
        refuseMessage();
        if (character == u'\n' || character == u'\t')
            press(character == u'\n' ? Qt::Key_Return : Qt::Key_Tab);
        else
            sendKey(static_cast<Qt::Key>(character.toUpper().unicode()), character);
    }
    return *this;
}

User& User::press(QKeyCombination keys, int times)
{
    // Key_A alone carries the text "a". Ctrl+A, or Return, whose code lies far above the tilde,
    // carries none.
    const bool prints = keys.key() < Qt::Key_AsciiTilde && keys.keyboardModifiers() == Qt::NoModifier;
    for (int i = 0; i < times; ++i) {
        refuseMessage();
        sendKey(keys, prints ? QString(QChar(static_cast<char16_t>(keys.key())).toLower()) : QString());
    }
    return *this;
}

User& User::enter(const QString& text)
{
    refuseMessage();
    // Typing may close the window or delete the box, so both are held weakly.
    const QPointer<QWidget> start = &window();
    const QPointer<QWidget> box = start->focusWidget();
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit && box && box->inherits("QAbstractSpinBox"))
        edit = box->findChild<QLineEdit*>();
    const bool isMemo = box && box->inherits("QPlainTextEdit");
    // Selects and deletes the old text. Other widgets, such as a drop-down list, have no text to
    // clear and get the new keys only.
    if (edit || isMemo)
        press(Qt::CTRL | Qt::Key_A).press(Qt::Key_Delete).press(Qt::Key_Home);

    const auto* form = dynamic_cast<ui::FormWindow*>(start.data());
    const int movesBefore = form ? form->moves() : 0;
    type(text);
    const bool stayed = !isDone() && front() == start && start->focusWidget() == box;
    // A box that is full may have moved on by itself, and another Enter would then leave the next
    // box too. The count of moves also tells when the form has moved and come back to the same
    // box. In a memo Return would only add a line, so Tab leaves it.
    if (stayed && (!form || form->moves() == movesBefore))
        press(isMemo ? Qt::Key_Tab : Qt::Key_Return);
    return *this;
}

User& User::fill(const Target& box, const QString& text)
{
    if (!isAt(box))
        click(box);
    // Asked again, because a form may keep its current box in spite of the click.
    if (!isAt(box))
        fail('"' + box.name + "\" cannot be entered");
    return enter(text);
}

User& User::mouse(QWidget& widget, QPoint at, Qt::MouseButton button, bool twice, Qt::KeyboardModifiers modifiers)
{
    return act([target = QPointer(&widget), at, button, twice, modifiers] {
        const auto send = [&](QEvent::Type type) {
            // The press may close or delete the widget; the remaining events are then dropped.
            if (!target || !target->isVisible())
                return;
            // Qt gives the buttons held after the event, so a release reports none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
            QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(target, &event);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        // Qt reports a double click as press, release, double click, release, and this keeps to
        // that order.
        if (twice) {
            send(QEvent::MouseButtonDblClick);
            send(QEvent::MouseButtonRelease);
        }
    });
}

User& User::click(const Target& control)
{
    QWidget& widget = clickable(control);
    return mouse(widget, handleOf(widget));
}

User& User::doubleClick(const Target& control)
{
    QWidget& widget = clickable(control);
    return mouse(widget, handleOf(widget), Qt::LeftButton, true);
}

User& User::rightClick(const Target& control)
{
    QWidget& widget = clickable(control);
    return mouse(widget, handleOf(widget), Qt::RightButton);
}

User& User::tick(const Target& checkBox, bool ticked)
{
    // Clicks only when the state differs: with "NE" shown and `ticked` true the two sides
    // disagree, so the box is clicked once.
    return (value(checkBox) == "ANO") == ticked ? *this : click(checkBox);
}

User& User::choose(const Target& box, const QString& entry)
{
    const QStringList offered = entries(box);
    // The whole list is searched for an equal entry before any beginning is tried, so "Sklad" is
    // not lost to a "Sklad 2" that stands above it.
    auto found = std::find_if(offered.begin(), offered.end(), [&](auto& text) { return bare(text) == bare(entry); });
    if (found == offered.end())
        found = std::find_if(offered.begin(), offered.end(), [&](auto& text) { return text.startsWith(entry); });
    if (found == offered.end())
        fail('"' + entry + "\" is not among " + offered.join(" | "));
    const int place = static_cast<int>(found - offered.begin());

    QWidget* widget = control(box).widget();
    if (auto* list = qobject_cast<QListView*>(widget)) {
        // The row has to be scrolled into view first, since its rectangle is measured within the
        // viewport.
        list->scrollTo(list->model()->index(place, 0));
        return mouse(*list->viewport(), list->visualRect(list->model()->index(place, 0)).center());
    }
    auto* dropDown = qobject_cast<QComboBox*>(widget);
    if (!dropDown) {
        // The place counts radio buttons in the order of the group's children, so `entriesIn` must
        // list them in that order too.
        QWidget& option = *widget->findChildren<QRadioButton*>()[place];
        return mouse(option, handleOf(option));
    }
    click(box);
    if (!dropDown->view()->isVisible())
        fail('"' + box.name + "\" does not open");
    // Only marks the row in the open list; the Return that follows makes the choice, as it would
    // for a user.
    act([=] { dropDown->view()->setCurrentIndex(dropDown->model()->index(place, 0)); });
    return press(Qt::Key_Return);
}

User& User::page(const QString& title)
{
    for (auto* bar : form().findChildren<QTabBar*>())
        for (int tab = 0; tab < bar->count(); ++tab)
            if (bar->isVisible() && bare(bar->tabText(tab)) == bare(title)) {
                mouse(*bar, bar->tabRect(tab).center());
                return shot(title);
            }
    fail("there is no page \"" + title + '"');
}

User& User::menu(const QString& line)
{
    if (auto* menu = qobject_cast<QMenu*>(&window()))
        for (QAction* action : menu->actions())
            if (action->isEnabled() && bare(action->text()) == bare(line))
                return act([=] { menu->setActiveAction(action); }).press(Qt::Key_Return);
    fail('"' + line + "\" is not among the menu lines " + menuLines().join(" | "));
}

User& User::mainMenu(const QString& path)
{
    const auto* bar = window().findChild<QMenuBar*>();
    if (!bar || !bar->isEnabled())
        fail("the menu bar is not waiting");
    QList<QAction*> offered = bar->actions();
    QAction* chosen = nullptr;
    // Each part is looked up only among the lines beneath the one before: "FINANCE > Pokladny"
    // finds FINANCE in the bar, then Pokladny in its submenu. A line without a submenu offers
    // nothing, so a path that goes on past it fails.
    for (const QString& prompt : path.split(" > ")) {
        const auto found = std::ranges::find(offered, bare(prompt), [](QAction* each) { return bare(each->text()); });
        if (found == offered.end() || !(*found)->isEnabled())
            fail('"' + prompt + "\" is not in the menu, or greyed out");
        chosen = *found;
        offered = chosen->menu() ? chosen->menu()->actions() : QList<QAction*>();
    }
    return act([chosen] { chosen->trigger(); });
}

QString User::printed()
{
    // Throws away what was printed earlier, so the result holds this print alone.
    paper.take();
    click("Tisk");
    refuseMessage();
    const QString text = paper.take();
    click("Konec");
    return text;
}

QStringList User::menuLines() const
{
    QStringList lines;
    for (const QAction* action : window().actions())
        if (action->isEnabled() && !action->isSeparator())
            lines << action->text();
    return lines;
}

User& User::closeWindow()
{
    return act([window = &window()] { window->close(); });
}

User& User::answer(const QString& text, int button)
{
    // The box has to be in front, and `text` need only be a part of what it says.
    const auto* box = qobject_cast<QMessageBox*>(&window());
    if (!box || !box->text().contains(text))
        fail("expected a box with \"" + text + '"');
    QAbstractButton* pressed = box->button(static_cast<QMessageBox::StandardButton>(button));
    if (!pressed)
        fail("the box has no such button");
    return mouse(*pressed, pressed->rect().center());
}

User& User::ok(const QString& text)
{
    return answer(text, QMessageBox::Ok);
}

User& User::yes(const QString& text)
{
    return answer(text, QMessageBox::Yes);
}

User& User::no(const QString& text)
{
    return answer(text, QMessageBox::No);
}

User& User::cancel(const QString& text)
{
    return answer(text, QMessageBox::Cancel);
}

User& User::pick(const QString& path)
{
    auto* picker = qobject_cast<QFileDialog*>(&window());
    if (!picker)
        fail("expected a file picker");
    return act([=] {
        // The edit box is found by the name that Qt's own file dialog gives it.
        picker->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        if (path.isEmpty())
            picker->reject();
        else
            static_cast<QDialog*>(picker)->accept();
    });
}

QString User::title() const
{
    return window().windowTitle();
}

QString User::message() const
{
    // Does not go through `window`, which throws when nothing is open; the destructor relies on an
    // empty text instead.
    const auto* box = isDone() ? nullptr : qobject_cast<QMessageBox*>(front());
    return box ? box->text() : QString();
}

QString User::value(const Target& box) const
{
    return valueIn(*control(box).widget());
}

QStringList User::entries(const Target& box) const
{
    return entriesIn(*control(box).widget());
}

bool User::isAt(const Target& target) const
{
    return form().current() == &control(target);
}

bool User::isEnabled(const Target& target) const
{
    return control(target).widget()->isEnabled();
}

bool User::has(const Target& target) const
{
    // A front window that is no form throws here too, instead of giving false.
    return find(target) != nullptr;
}

bool User::sees(const QString& text) const
{
    // Part of a text is enough, and capitals count.
    return !textsIn(window()).filter(text).isEmpty();
}

QStringList User::takeStatuses()
{
    // Hands the list over and leaves an empty one, so each call gives only what came since the
    // last.
    return std::exchange(statuses_, {});
}

namespace {

QWidget* holdingNotice()
{
    // The native window is asked for as well, because `readNotice` sends its key there.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->property("holding").toBool() && window->windowHandle())
            return window;
    return nullptr;
}

} // namespace

bool User::noticeHolds() const
{
    return !isDone() && holdingNotice() != nullptr;
}

User& User::readNotice()
{
    // The key goes straight to the notice's window; `sendKey` would send it to the window in
    // front.
    return act([] {
        if (QWidget* window = holdingNotice()) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(window->windowHandle(), &key);
            return;
        }
        // Reported and not thrown, because the action runs inside the event loop on the command's
        // stack.
        ADD_FAILURE() << "no notice holds the work";
    });
}

QString User::shownNotice() const
{
    // Looks for just the kind of window that `front` passes over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<QLabel*>(window);
            notice && notice->isVisible() && notice->windowType() == Qt::ToolTip)
            return notice->text();
    return {};
}

QStringList User::takeNotices()
{
    return std::exchange(notices_, {});
}

} // namespace obrix::test
