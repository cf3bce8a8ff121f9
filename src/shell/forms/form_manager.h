#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QEventLoop;
class QToolBar;
class QToolButton;

namespace obrix::inline data {
class Station;
class Zq;
} // namespace obrix::inline data

namespace obrix::shell {

/// `frm_admin`: the forms that stand side by side in the main window, each with its own tables, and the toolbar
/// `tlbhlavni` that switches between them. Positions count from 1, as `posledni`, `active_form` and `pre_form` do.
class FormManager {
public:
    /// Opens a form with its caption and its parameter, and gives its window, or null when it could not be opened.
    using Opener = std::function<QWidget*(const QString& caption, const QString& parameter)>;

    /// The toolbar stands at the top of the main window. The station, when there is one, shows the passing notices.
    explicit FormManager(QWidget* mainWindow, Station* station = nullptr);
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
    /// Brings the form of that caption forward with the notice "Formulář existuje.", or opens the named form with the
    /// parameter, which is the caption when there is none, and registers it under the caption.
    void run_form(const QString& name, const QString& caption, const QString& parameter = {});

    /// Waits until the last registered form has been released and every form of its own has ended, as a program that
    /// lives in these forms does.
    void untilAllClosed();
    /// Counts a form of the manager's own from its making to its end. The count outlives the manager, so that a form
    /// that ends later can tell.
    std::shared_ptr<int> children() const { return children_; }
    /// Such a form has ended.
    void childEnded();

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
    /// The framework object that the next modal form joins; the form that opens one names its own first.
    Zq* shared_datasession = nullptr;

private:
    struct Registered {
        QPointer<QWidget> form;
        QString caption;
    };
    void show(int position);

    QWidget* mainWindow_;
    QEventLoop* waiting_ = nullptr;
    std::shared_ptr<int> children_ = std::make_shared<int>(0);
    std::vector<Registered> forms_;
    std::map<QString, Opener> openers_;
    QToolBar* toolbar_;
    QComboBox* list_;
    QToolButton *close_, *previous_, *minimise_, *help_;
};

} // namespace obrix::shell
