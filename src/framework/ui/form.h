#pragma once

#include "framework/store/table.h"
#include "framework/ui/context.h"
#include "framework/ui/item.h"

#include <utility>

class QColor;

namespace obrix::ui {

class Container;
class FormWindow;

/// How much larger than usual a form is shown.
struct Enlargement {
    int widthPercent = 100;
    int heightPercent = 100;
    /// 0 keeps the usual size.
    int fontPoints = 0;
    int boxHeight = 0;
    bool bold = false;
};

/// `zq_form`: a modal form over plain data. Describe it row by row, then run() it; docs/forms.md shows how.
///
/// The data is the truth: after every hook the form stores what changed in its write-through rows, shows all data
/// again and evaluates every condition. A hook that throws is reported and leaves the form open.
class Form {
public:
    using Rows = std::function<void()>;

    Form(Context context, const QString& title);
    ~Form();

    /// Boxes on members of `row` take their width and decimals from its fields.
    template <DeclaredRow Row>
    void bind(const Row& row)
    {
        bindRow(Row::structure(), &row, {});
    }
    /// As bind(), and every change of `row` is stored at once. Giving `row` another record stores nothing. The
    /// fields the user changed go onto the record as read again inside the transaction that stores them, so that
    /// what another station changed meanwhile is kept and shown. `check`, given that record and the same with the
    /// user's changes, may refuse them there.
    template <DeclaredRow Row>
    void writeThrough(Table<Row> table, Row& row,
                      std::type_identity_t<std::function<void(const Row&, const Row&)>> check = {})
    {
        bindRow(Row::structure(), &row, [table, &row, check, shown = row]() mutable {
            if (row.recno != 0 && row.recno == shown.recno && !(row == shown)) {
                // A change that the table refuses must not linger in the row.
                const Row edited = std::exchange(row, shown);
                table.transaction([&] {
                    const Row stored = table.read(shown.recno);
                    if (stored.deleted)
                        deletedMeanwhile();
                    Row changed = stored;
                    carryEdits(Row::structure(), &shown, &edited, &changed);
                    if (check)
                        check(stored, changed);
                    row = table.update(stored, std::move(changed));
                });
            }
            shown = row;
        });
    }

    /// One line of captions, boxes and texts. The captions of successive rows line up; start with "" to stay under the
    /// boxes of the row above. A grid or another control that expands takes the spare room.
    template <class... Items>
    void row(const Items&... items)
    {
        addRow({Item(items)...});
    }
    void addRow(std::vector<Item> items);
    /// A row of buttons at the right edge; with a gap() among them, those before it stand at the left.
    template <class... Items>
    void buttons(const Items&... items)
    {
        addButtons({Item(items)...}, Qt::Horizontal);
    }
    /// Buttons one below the other, for use in beside().
    template <class... Items>
    void buttonColumn(const Items&... items)
    {
        addButtons({Item(items)...}, Qt::Vertical);
    }
    void addButtons(std::vector<Item> items, Qt::Orientation orientation = Qt::Horizontal);

    /// Rows in a titled frame.
    Part group(const QString& title, const Rows& rows);
    /// Rows without a frame, with columns of their own.
    Part section(const Rows& rows);
    /// Rows in which every item has a column of its own.
    Part table(const Rows& rows);
    /// What `rows` adds stands side by side.
    Part beside(const Rows& rows);
    /// Successive pages share one row of tabs.
    Part page(const QString& title, const Rows& rows);

    /// `zq_preklad`: the title and the captions follow the language of the interface.
    void translated();
    void setTitle(TextSource title);
    void setBackground(const QColor& colour);
    void enlarge(const Enlargement& enlargement);
    /// Opens as large as the screen allows.
    void fillScreen();
    /// Stands above every window while it is shown, as a form must that no window may hide.
    void staysOnTop();
    /// Runs once the form is on the screen.
    void onOpen(Hook hook);
    /// Keeps data that follows from other data up to date: runs on opening and after every hook, before the rows are
    /// stored and shown. It has to be cheap and must ask nothing.
    void derive(std::function<void()> update);
    /// For keys pressed anywhere in the form.
    void onKey(QKeyCombination keys, Hook hook);

    /// Shows the form until it is closed. True when it was confirmed. Throws Error inside a transaction, and ProgramEnd
    /// when the application quits meanwhile.
    bool run();
    /// Shows the form and returns at once, so that the user can go on working in other windows. `closed` runs once
    /// the form has been closed, and may destroy it. Throws Error inside a transaction.
    void show(std::function<void()> closed);
    /// Runs every so many milliseconds while the form is shown, as a hook, but only while no transaction is open.
    void every(int milliseconds, Hook hook);
    /// Both take effect when the running hook has ended without a refusal.
    void confirm();
    void close();

    // The rest serves those who write controls.

    Zq& zq() const;
    /// Runs a hook, shows what it throws, stores the write-through rows and shows the data again. True when it held.
    bool attempt(const std::function<void()>& hook);
    /// Stores the write-through rows now.
    void store();
    /// Leaves the current control for the next one, or with Key::BackTab and Key::Up for the one before.
    void moveOn(Key key);
    /// Builds a control and gives it the next place in the order of the focus.
    QWidget* enlist(Control& control, Control* parent);
    /// The control that has the focus, if any.
    Control* current() const;
    /// The field of a member of a bound row, or null.
    const Field* fieldAt(const void* member) const;
    /// A caption as this form shows it.
    QString tx(const QString& caption) const;
    /// Tool tips are Czech only, so a form in another language has none.
    bool showsTips() const;
    const Enlargement& enlargement() const;
    FormWindow& window() const { return *window_; }
    /// Refuses a change to a record that another station has deleted since it was read.
    [[noreturn]] static void deletedMeanwhile();

private:
    struct Description;

    Part nest(std::shared_ptr<Container> container, const Rows& rows);
    void prepare();
    /// What runs once the form is on the screen; empty when that would change nothing.
    std::function<void()> opening() const;
    void bindRow(const Structure& structure, const void* row, std::function<void()> store);
    /// Sets in `target` the fields in which `after` differs from `before`.
    static void carryEdits(const Structure& structure, const void* before, const void* after, void* target);

    std::unique_ptr<Description> description_;
    std::unique_ptr<FormWindow> window_;
};

/// `big_frm`: enlarges an entry form as the settings in `ST_FORMS` ask for that name.
void zvetsi(const QString& name, Form& form);

} // namespace obrix::ui
