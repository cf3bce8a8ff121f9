/*
 * Keeps the list of open forms and a toolbar that switches between them, closes them and minimises
 * them. A form enters through login(), directly or from run_form(), and gets an event filter that
 * reports when it is activated, left or closed. Those reports keep active_form and pre_form up to
 * date and lead to release(), which also ends the wait in untilAllClosed() once nothing is left.
 * Rows of the combo box and entries of forms_ must stay in the same order, since row n stands for
 * position n + 1.
 */
#include "shell/forms/form_manager.h"

#include "framework/data/station.h"
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

namespace obrix::shell {
namespace {

/// The forms stand in windows of their own, so the toolbar's keys work from each of them; a modal form blocks them.
void addKey(QWidget* owner, const QKeySequence& key, const std::function<void()>& pressed)
{
    auto* action = new QAction(owner);
    action->setShortcut(key);
    action->setShortcutContext(Qt::ApplicationShortcut);
    owner->addAction(action);
    // The shortcut works across the whole application, so the handler itself has to rule out a
    // disabled owner and an open modal window.
    QObject::connect(action, &QAction::triggered, owner, [owner, pressed] {
        if (owner->isEnabled() && !QApplication::activeModalWidget())
            pressed();
    });
}

QToolButton* addButton(QToolBar* bar, const QString& icon, const QString& tip, const QKeySequence& key = {})
{
    auto* button = new QToolButton(bar);
    button->setIcon(ui::icon(icon));
    button->setToolTip(key.isEmpty() ? tip : tip + " (" + key.toString(QKeySequence::NativeText) + ")");
    bar->addWidget(button);
    // The key goes through click(), so it does nothing while the button is disabled.
    if (!key.isEmpty())
        addKey(button, key, [button] { button->click(); });
    return button;
}

/// Tells the manager when a registered form comes to the front, leaves it or closes.
class Watcher : public QObject {
public:
    // The form is the parent, so the watcher lives exactly as long as the form unless it is
    // deleted earlier.
    Watcher(FormManager& manager, QObject* parent) : QObject(parent), manager_(manager) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<QWidget*>(watched);
        if (!form)
            return false;
        if (event->type() == QEvent::WindowActivate)
            manager_.activated(form);
        else if (event->type() == QEvent::WindowDeactivate)
            manager_.deactivated(form);
        else if ((event->type() == QEvent::Hide && !event->spontaneous() && !form->isMinimized()) ||
                 (event->type() == QEvent::Close && !form->isVisible()))
            // Closed, or hidden by the program; a window that the user minimises hides spontaneously, and one that
            // is asked to close may refuse.
            manager_.release(form);
        // Events are only observed; the form still receives each of them.
        return false;
    }

private:
    FormManager& manager_;
};

} // namespace

FormManager::FormManager(QWidget* mainWindow, Station* station)
    : mainWindow_(mainWindow), toolbar_(new QToolBar("Toolbar", mainWindow))
{
    if (station)
        notice = [station](const QString& text) { station->interaction.notice(text); };
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow))
        main->addToolBar(Qt::TopToolBarArea, toolbar_);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    list_ = new QComboBox(toolbar_);
    list_->setToolTip("Aktivace vybraného formuláře (Ctrl+F6)");
    list_->setMinimumContentsLength(30);
    toolbar_->addWidget(list_);
    close_ = addButton(toolbar_, "x-square", "Zavřít aktuální formulář", QKeySequence(Qt::CTRL | Qt::Key_F4));
    previous_ = addButton(toolbar_, "arrow-counterclockwise", "Zpět na předchozí formulář",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    minimise_ = addButton(toolbar_, "dash-square", "Minimalizovat formuláře", QKeySequence(Qt::CTRL | Qt::Key_F9));
    // It has nothing to show yet, and F1 stays with the forms.
    help_ = addButton(toolbar_, "question-circle", "Nápověda");
    help_->setEnabled(false);
    addKey(list_, QKeySequence(Qt::CTRL | Qt::Key_F6), [this] {
        list_->window()->activateWindow();
        list_->setFocus();
        list_->showPopup();
    });

    // activated is emitted for a choice by the user, not for setCurrentIndex(), so updating the
    // list elsewhere brings no form forward.
    QObject::connect(list_, &QComboBox::activated, toolbar_, [this](int row) { show(row + 1); });
    QObject::connect(close_, &QToolButton::clicked, toolbar_, [this] {
        // Closing does not unregister the form here. The watcher does that once the window has
        // really closed, so a form that refuses stays in the list.
        QWidget* form = formAt(active_form);
        // `release_form`: what is being typed is checked first, and its refusal keeps the form open.
        if (auto* window = dynamic_cast<ui::FormWindow*>(form); window && !window->validate())
            return;
        if (form)
            form->close();
    });
    QObject::connect(previous_, &QToolButton::clicked, toolbar_, [this] {
        // pre_form can be 0 after a release, so its range is checked as well as the number of
        // forms.
        if (posledni() >= 2 && pre_form >= 1 && pre_form <= posledni())
            show(pre_form);
    });
    QObject::connect(minimise_, &QToolButton::clicked, toolbar_, [this] {
        for (const Registered& registered : forms_)
            if (registered.form)
                registered.form->showMinimized();
    });
    refresh();
}

FormManager::~FormManager()
{
    // The toolbar's connections and queued calls hold the address of this manager, and they go
    // with the toolbar.
    delete toolbar_;
}

void FormManager::login(QWidget* form, const QString& caption)
{
    forms_.push_back({form, caption});
    form->installEventFilter(new Watcher(*this, form));
    // Taken before active_form changes. The first form gives pre_form 1 and active_form 1; a
    // second one then gives 1 and 2.
    pre_form = active_form != 0 ? active_form : 1;
    active_form = posledni();
    form->setWindowTitle(caption);
    if (mainWindow_)
        form->setWindowIcon(mainWindow_->windowIcon());
    list_->addItem(caption);
    list_->setCurrentIndex(list_->findText(caption, Qt::MatchExactly));
    refresh();
}

int FormManager::index(const QString& caption) const
{
    for (int at = 0; at < posledni(); ++at)
        if (forms_[at].caption == caption)
            return at + 1;
    return 0;
}

QWidget* FormManager::logged(const QString& objectName) const
{
    for (const Registered& registered : forms_)
        if (registered.form && registered.form->objectName() == objectName)
            return registered.form;
    return nullptr;
}

void FormManager::addForm(const QString& name, Opener opener)
{
    // Names are stored in upper case, and run_form() looks them up the same way, so their case
    // does not matter. Adding a name again replaces its opener.
    openers_[name.toUpper()] = std::move(opener);
}

void FormManager::run_form(const QString& name, const QString& caption, const QString& parameter)
{
    // The caption decides, not the name: the same form can stand open several times under
    // different captions.
    if (const int position = index(caption)) {
        show(position);
        if (notice)
            notice("Formulář existuje.");
        return;
    }
    const auto opener = openers_.find(name.toUpper());
    // An unknown name is ignored without a notice.
    if (opener == openers_.end())
        return;
    if (mainWindow_)
        mainWindow_->setUpdatesEnabled(false);
    // A guard, so that the main window draws again even when the opener gives null or throws.
    const auto redraw = qScopeGuard([this] {
        if (mainWindow_)
            mainWindow_->setUpdatesEnabled(true);
    });
    // Only a null parameter is replaced by the caption; an empty one that is not null is passed on
    // as it is.
    if (QWidget* form = opener->second(caption, parameter.isNull() ? caption : parameter))
        login(form, caption);
}

void FormManager::release(QWidget* form)
{
    // One closing can report both a close and a hide; the second call finds nothing and ends here.
    const auto found = std::ranges::find_if(forms_, [&](const Registered& r) { return r.form == form; });
    if (found == forms_.end())
        return;
    // Positions after the removed form move down by one, and a mark on the form itself becomes 0.
    // With three forms, active_form 3 and pre_form 2, releasing form 2 gives 2 and 0; releasing
    // form 3 gives 0 and 2, and active_form then falls back to the last position, 2.
    const int position = int(found - forms_.begin()) + 1;
    const bool wasActive = active_form == position;
    forms_.erase(found);
    list_->removeItem(position - 1);
    list_->setCurrentIndex(list_->count() - 1);
    const auto shift = [&](int& at) {
        if (at == position)
            at = 0;
        else if (at > position)
            --at;
    };
    shift(active_form);
    shift(pre_form);
    if (active_form == 0)
        active_form = posledni();
    refresh();
    // The keys go on in the form that the list now shows.
    if (wasActive && posledni() > 0)
        QMetaObject::invokeMethod(
            toolbar_,
            [this, next = QPointer<QWidget>(formAt(posledni()))] {
                // Runs from the event loop, after the closing has finished. By then the form may
                // be gone or stand at another position, so it is held by a guarded pointer and
                // looked up again.
                for (int at = 1; next && next->isVisible() && at <= posledni(); ++at)
                    if (formAt(at) == next)
                        show(at);
            },
            Qt::QueuedConnection);
    childEnded();
}

void FormManager::untilAllClosed()
{
    // Returns at once when nothing is open, since no later report would end the loop.
    if (posledni() == 0 && *children_ == 0)
        return;
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    // The loop lives on the stack, so the pointer must not outlast it.
    waiting_ = nullptr;
}

void FormManager::childEnded()
{
    // Called both by release() and when a child form ends, because either may be the last; both
    // counts have to be 0.
    if (waiting_ && posledni() == 0 && *children_ == 0)
        waiting_->quit();
}

void FormManager::activated(QWidget* form)
{
    for (int at = 0; at < posledni(); ++at)
        if (forms_[at].form == form) {
            // A repeated report for the form already in front must not overwrite pre_form. Going
            // from 2 to 3 sets pre_form to 2, and a second report for 3 leaves it so.
            if (active_form != at + 1)
                pre_form = active_form;
            active_form = at + 1;
            list_->setCurrentIndex(at);
        }
}

void FormManager::deactivated(QWidget* form)
{
    for (int at = 0; at < posledni(); ++at)
        if (forms_[at].form == form)
            pre_form = at + 1;
}

QStringList FormManager::captions() const
{
    QStringList texts;
    for (int row = 0; row < list_->count(); ++row)
        texts << list_->itemText(row);
    return texts;
}

QWidget* FormManager::formAt(int position) const
{
    // Gives null for a position out of range, and also for a form that was destroyed but is still
    // listed.
    return position >= 1 && position <= posledni() ? forms_[position - 1].form.data() : nullptr;
}

void FormManager::show(int position)
{
    QWidget* form = formAt(position);
    if (!form)
        return;
    if (form->isMinimized())
        form->showNormal();
    form->show();
    form->raise();
    form->activateWindow();
    // Updates the positions at once; when the window's own activation is reported later, it
    // changes nothing more.
    activated(form);
}

void FormManager::refresh()
{
    // While a modal window is open every control here is off. Going back needs two forms, the
    // other controls need one.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    list_->setEnabled(posledni() > 0 && !modal);
    close_->setEnabled(posledni() > 0 && !modal);
    previous_->setEnabled(posledni() > 1 && !modal);
    minimise_->setEnabled(posledni() > 0 && !modal);
}

} // namespace obrix::shell
