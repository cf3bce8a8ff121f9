#pragma once

#include "framework/data/zq.h"
#include "framework/ui/forms.h"

#include <memory>

namespace obrix::shell {

class FormManager;

/// `frmchild`: a form of the form manager that stands beside the others and lets the user work in them. It has a
/// framework object of its own, so its tables and locks are apart from theirs and close with it. Once opened it owns
/// itself, and goes when it has been closed.
class FrmChild {
public:
    FrmChild(FormManager& manager, Station& station, const QString& caption);
    virtual ~FrmChild();
    FrmChild(const FrmChild&) = delete;
    FrmChild& operator=(const FrmChild&) = delete;

    /// Shows the form and gives its window, which the manager registers. The manager forgets that very window when it
    /// closes.
    static QWidget* open(std::unique_ptr<FrmChild> form);

protected:
    /// Runs as a hook whenever the form comes to the front again, once any hook under way has ended.
    void onActivate(std::function<void()> hook);

    FormManager& manager;
    Zq zq;
    ui::Form form;

private:
    std::weak_ptr<int> alive_;
};

/// `frmmodal`: a form that a form of the manager opens over itself. It works in the framework object that its opener
/// named as `shared_datasession`, keeps the manager's toolbar disabled while it is open and is not listed.
class FrmModal {
public:
    FrmModal(FormManager& manager, const QString& caption);

    /// Shows the form until it is closed; true when it was confirmed.
    bool run();

    ui::Form form;

private:
    FormManager& manager_;
};

} // namespace obrix::shell
