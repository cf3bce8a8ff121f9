/*
 * Ties an edit buffer to a form. Boxes read and write the buffer through the bindings of field(),
 * and requests to save, cancel or close all pass through ask(), which lets the buffer settle the
 * request and then closes the form if the buffer says so. The buffer puts its questions and
 * messages to the user through the callbacks it receives on construction.
 */
#include "shell/forms/edit_form.h"

#include "framework/data/zq.h"
#include "framework/ui/form_window.h"

namespace obrix::shell {

EditForm::EditForm(ui::Context context, const QString& caption)
    : buffer(
          context.zq.station,
          [context](const QString& title, const QString& text, bool withCancel) {
              // With a cancel button, whatever is neither Yes nor No counts as Cancel; without
              // one, the buffer gets only Yes or No.
              if (withCancel) {
                  const ui::Answer answer = ui::askOrCancel(context, text, ui::Answer::Cancel, title);
                  return answer == ui::Answer::Yes  ? EditBuffer::Answer::Yes
                         : answer == ui::Answer::No ? EditBuffer::Answer::No
                                                    : EditBuffer::Answer::Cancel;
              }
              return ui::warnAndAsk(context, text, false, title) ? EditBuffer::Answer::Yes : EditBuffer::Answer::No;
          },
          [context](const QString& text) { ui::stop(context, text); }),
      form(context, caption), context_(context)
{
    // What is being typed counts as a change, and a box that refuses it keeps the form open.
    form.onOpen([this](ui::Key) {
        form.window().cancel = [this](bool) {
            if (form.window().validate())
                ask(EditBuffer::Kind::Close);
        };
    });
}

ui::Binding EditForm::field(int item, const QString& name)
{
    Field like = Field::of<QString>(name);
    // Both lambdas hold the address of this object, so it must stay in place as long as the box
    // exists.
    return ui::Binding(
        like, [this, item, name] { return buffer.value(item, name); },
        [this, item, name](const Value& value) { buffer.set(item, name, value); });
}

void EditForm::ask(EditBuffer::Kind kind)
{
    buffer.ulozeni_dat(kind);
    // Read after the call above, so that the flag answers this request.
    if (buffer.ukoncit_form)
        form.close();
}

void EditForm::band()
{
    form.buttons(ui::iconButton("save", "Uložit změny", [this](ui::Key) { ask(EditBuffer::Kind::Save); }),
                 ui::iconButton("x-circle", "Zrušit změny", [this](ui::Key) { ask(EditBuffer::Kind::Cancel); }));
}

bool EditForm::run()
{
    // The result of the form's run is dropped; the buffer alone tells whether something was saved.
    form.run();
    return buffer.bylo_ulozeno;
}

} // namespace obrix::shell
