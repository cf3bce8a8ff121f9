#pragma once

#include "framework/ui/forms.h"
#include "shell/rules/edit_buffer.h"

namespace obrix::shell {

/// `frmedit_child`: a form that edits items of its tables in a buffer, which is written only when the user saves it.
/// Save, cancel and closing the form each ask first; a change that another station stored meanwhile is settled by
/// asking whether the user's own shall win.
class EditForm {
public:
    explicit EditForm(ui::Context context, const QString& caption = "Aktualizace položky");

    /// A box's binding to a field of a buffered item.
    ui::Binding field(int item, const QString& name);
    /// The band of the save and cancel buttons.
    void band();
    /// Gives whether the changes were saved.
    bool run();

    EditBuffer buffer;
    ui::Form form;

private:
    void ask(EditBuffer::Kind kind);

    ui::Context context_;
};

} // namespace obrix::shell
