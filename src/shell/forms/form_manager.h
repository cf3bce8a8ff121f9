#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QToolBar;
class QToolButton;

namespace obrix::shell {

/// `frm_admin`: the forms that stand side by side in the main window, each with its own tables, and the toolbar
/// `tlbhlavni` that switches between them. Positions count from 1, as `posledni`, `active_form` and `pre_form` do.
class FormManager {
public:
    /// Opens a form under a caption and gives its window, or null when it could not be opened.
    using Opener = std::function<QWidget*(const QString& caption)>;

    explicit FormManager(QWidget* mainWindow);
    ~FormManager();
    FormManager(const FormManager&) = delete;

    /// Registers a form that has just been opened.
    void login(QWidget* form, const QString& caption);
    /// The first registered form of that caption, from 1; 0 when there is none.
    int index(const QString& caption) const;
    /// The registered form of that object name.
    QWidget* logged(const QString& objectName) const;
    /// Makes a form of that name known to run_form().
    void addForm(const QString& name, Opener opener);
    /// Brings the form of that caption forward with the notice "Formulář existuje.", or opens the named form.
    void run_form(const QString& name, const QString& caption);

    /// Unregisters that very form, whatever its caption.
    void release(QWidget* form);
    /// The form came to the front, or left it.
    void activated(QWidget* form);
    void deactivated(QWidget* form);

    int posledni() const { return int(forms_.size()); }
    int active_form = 0;
    int pre_form = 0;
    QStringList captions() const;
    QWidget* formAt(int position) const;

    QToolBar* toolbar() const { return toolbar_; }
    /// Recomputes what the toolbar's controls may do.
    void refresh();
    /// What the passing notices said.
    std::function<void(const QString&)> notice;

private:
    struct Registered {
        QPointer<QWidget> form;
        QString caption;
    };
    void show(int position);

    QWidget* mainWindow_;
    std::vector<Registered> forms_;
    std::map<QString, Opener> openers_;
    QToolBar* toolbar_;
    QComboBox* list_;
    QToolButton *close_, *previous_, *minimise_, *help_;
};

} // namespace obrix::shell
