/*
 * Ties the life of forms to the form manager. A form that stands beside others counts itself in
 * with the manager, is owned by its own closing callback and counts itself out when destroyed. A
 * modal form borrows the framework object that the manager holds as shared, so that must be set
 * before the modal form is constructed.
 */
#include "shell/forms/base_forms.h"

#include "framework/ui/form_window.h"
#include "shell/forms/form_manager.h"

#include <QEvent>
#include <QScopeGuard>
#include <QToolBar>

namespace obrix::shell {
namespace {

Zq& sharedSession(const FormManager& manager)
{
    if (!manager.shared_datasession)
        throw std::logic_error("a modal form of the manager opened without its opener's framework object");
    return *manager.shared_datasession;
}

class ActivationWatcher : public QObject {
public:
    ActivationWatcher(QObject* parent, std::function<void()> activated)
        : QObject(parent), activated_(std::move(activated))
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            activated_();
        // False lets the window handle the event as usual; the watcher only listens.
        return false;
    }

private:
    std::function<void()> activated_;
};

} // namespace

FrmChild::FrmChild(FormManager& manager, Station& station, const QString& caption)
    : manager(manager), zq(station), form(zq, caption), alive_(manager.children())
{
    ++*manager.children();
}

FrmChild::~FrmChild()
{
    const std::shared_ptr<int> alive = alive_.lock();
    // An expired counter means that the manager has gone, so it must not be touched any more.
    if (!alive)
        return;
    --*alive;
    // Otherwise the manager would keep a pointer to a destroyed object; with null, sharedSession
    // throws instead.
    if (manager.shared_datasession == &zq)
        manager.shared_datasession = nullptr;
    manager.childEnded();
}

void FrmChild::onActivate(std::function<void()> hook)
{
    ui::FormWindow& window = form.window();
    // The window is the watcher's parent and deletes it.
    window.installEventFilter(new ActivationWatcher(
        &window, [this, hook = std::move(hook)] { form.window().later([this, hook] { form.attempt(hook); }); }));
}

QWidget* FrmChild::open(std::unique_ptr<FrmChild> form)
{
    // Both are taken before the move below, which leaves the parameter empty.
    FrmChild& shown = *form;
    QWidget* window = &shown.form.window();
    // The callback holds the only owner, so resetting it destroys the form, after the manager has
    // released the window.
    shown.form.show([owned = std::shared_ptr<FrmChild>(std::move(form)), window]() mutable {
        if (!owned->alive_.expired())
            owned->manager.release(window);
        owned.reset();
    });
    return window;
}

FrmModal::FrmModal(FormManager& manager, const QString& caption)
    : form(sharedSession(manager), caption), manager_(manager)
{}

bool FrmModal::run()
{
    QToolBar* toolbar = manager_.toolbar();
    // `tool_enabled`: only the form that disabled the toolbar enables it again.
    const bool tool_enabled = toolbar && toolbar->isEnabled();
    if (tool_enabled)
        toolbar->setEnabled(false);
    // The guard also acts when run() throws. A modal form opened over another finds the toolbar
    // disabled and leaves it so.
    const auto enableAgain = qScopeGuard([&] {
        if (tool_enabled)
            toolbar->setEnabled(true);
    });
    return form.run();
}

} // namespace obrix::shell
