#pragma once

#include "framework/data/books.h"
#include "shell/forms/catalogue_forms.h"
#include "shell/forms/form_manager.h"
#include "support/ui/user.h"

namespace obrix::shell {

/// The main window with the form manager and the forms over a catalogue. A form opens as the toolbar would open it,
/// and the command waits, as the main window does, until the user has closed every form of the manager.
struct OpenForms {
    OpenForms(test::User& user, Books& books, const Catalogue& catalogue) : user(user), manager(&main, &books.station)
    {
        addCatalogueForms(manager, books, catalogue);
    }

    void open(const QString& name, const QString& caption, const QString& parameter = {})
    {
        user.start([this, name, caption, parameter] {
            manager.run_form(name, caption, parameter);
            manager.untilAllClosed();
        });
    }

    test::User& user;
    QWidget main;
    FormManager manager;
};

} // namespace obrix::shell
