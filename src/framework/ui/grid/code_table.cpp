#include "framework/ui/grid/code_table.h"

#include "framework/data/zq.h"
#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/values/text.h"

namespace obrix::ui {
namespace {

RowField fieldOf(const Structure& structure, int index)
{
    return {structure.fields()[index], [&structure, index](const void* row) { return structure.get(row, index); }};
}

/// The row on which a list was last left for a button. Leaving the list shows it again, and a row that another
/// station removed meanwhile gives its place to the next one: the row on which it was left is the one the user means.
class RowLeft {
public:
    explicit RowLeft(const AnyGrid& grid) : list_(grid.list())
    {
        Control::Traits& traits = grid.item().control().traits;
        traits.onLeave.emplace_back([this] { key_ = list_.key(); });
        traits.onEnter.emplace_back([this] { key_.reset(); });
    }
    RowLeft(const RowLeft&) = delete;
    RowLeft& operator=(const RowLeft&) = delete;

    /// That row, or the current one while the list is entered; 0 for none.
    RecordNumber meant() const { return key_.value_or(list_.key()); }
    /// Whether the list still stands on it.
    bool holds() const { return meant() && list_.key() == meant(); }

private:
    RowList& list_;
    std::optional<RecordNumber> key_;
};

/// "vyber": Enter and a double click choose the current row; the button the row on which the list was left, and none
/// where another station has removed it meanwhile. `chosen` tells which.
Button chooseButton(const QString& text, const AnyGrid& grid, Form& form, const RowLeft& left, bool& chosen)
{
    grid.setup().onChoose = [&form, &chosen] {
        chosen = true;
        form.confirm();
    };
    return okButton(text, [&left, &chosen] { chosen = left.holds(); }).tip("Vybrat zvolenou položku.");
}

/// What the code-list editor and the pick list share: a grid over a table, and a box that finds or inserts a key.
class CodeWindow {
public:
    enum class Kind { Editor, PickList };

    CodeWindow(Context context, const QString& title, CodeTable& codes, RowField key, Kind kind)
        : form(context, title), left(codes.grid), zq_(context.zq), codes_(codes), list_(codes.grid.list()),
          key_(std::move(key)), kind_(kind)
    {}

    /// Puts the grid on the form, and beside it "vlož/hledej" with its box and then `buttons`.
    void layOut(const QString& keyPicture, std::vector<Item> buttons)
    {
        const Box box = pictureBox(key_.field, keyPicture, entry_).blankZero().named("Označení").enabledIf([this] {
            return entering_;
        });
        box.onLeave([this] {
            if (!entry_.isEmpty())
                findOrInsert(completed(entry_));
            entering_ = false;
            entry_ = key_.field.blank();
            codes_.grid.item().focus();
        });
        const auto startEntry = [this, box] {
            const auto row = list_.current();
            entry_ = row ? key_.get(row.get()) : key_.field.blank();
            entering_ = true;
            box.focus();
        };
        buttons.insert(
            buttons.begin(),
            {button("vlož/hledej", startEntry).icon("plus-lg").tip("Vložit nebo vyhledat položku").key(Qt::Key_Insert),
             box});
        form.beside([&] {
            form.row(codes_.grid.item());
            form.addButtons(std::move(buttons), Qt::Vertical);
        });
    }

    /// Deletes the row `meant`, which must still be the current one.
    void remove(RecordNumber meant)
    {
        if (!meant || list_.key() != meant)
            oznam(zq_, "Není co mazat !");
        else if (zq_.jistota("Vymazat aktuální položku ?"))
            list_.remove();
    }

    /// Opens the card of the row `meant`, the current one unless the list was left on another.
    void editDetail(RecordNumber meant = 0)
    {
        if (!meant)
            meant = list_.key();
        if (!meant)
            return zq_.oznam("Není co opravovat !");
        const Lock held = codes_.table.lockRecord(meant);
        // The card may write at once, so it opens only on a row that is still there, and not on the next one.
        if (codes_.table.records({&meant, 1}).front().deleted)
            refuseDeletedMeanwhile();
        if (list_.key() != meant)
            list_.moveToKey(meant);
        if (const auto row = list_.current(); row && list_.key() == meant)
            codes_.detailForm(codes_.type.copy(row.get()).get());
    }

    Form form;
    const RowLeft left;

private:
    Value completed(const Value& typed) const
    {
        // A blank before a code would make a second card of it, which no document could name: documents trim theirs.
        const Value entry = key_.field.type == FieldType::Text ? Value(typed.toString().trimmed()) : typed;
        if (kind_ != Kind::Editor || key_.field.type != FieldType::Text || !key_.field.name.contains("EAN"))
            return entry;
        const QString code = k_ean13(entry.toString());
        if (code.isEmpty())
            throw Refusal("Kód EAN-13 musí být číslo.");
        notice(zq_, form.tx("Doplněno na kód EAN-13"));
        return code;
    }

    /// A live row comes before a deleted one of the same key.
    RecordNumber lookUp(const Value& key) const
    {
        for (const bool withDeleted : {false, true}) {
            const Selection same{.condition = {key_.field, Condition::Test::Equal, {key}}, .withDeleted = withDeleted};
            if (const auto found = codes_.table.recordNumbers(same); !found.empty())
                return found.front();
        }
        return 0;
    }

    void findOrInsert(const Value& key)
    {
        const bool isEditor = kind_ == Kind::Editor;
        if (!lookUp(key)) {
            const QString question = form.tx("Vložit položku s označením ").trimmed() + " " + keyText(key);
            if (!jistota(zq_, question, true, zq_.fmtext))
                return;
        }
        // Another station may have inserted the key while the question was open.
        RecordNumber found = 0;
        codes_.table.transaction([&] {
            if ((found = lookUp(key)) == 0)
                list_.append([&](void* row) { prepare(row, key); });
            else if (codes_.table.records({&found, 1}).front().deleted)
                codes_.table.recall(found);
        });
        if (found) {
            list_.reload();
            list_.moveToKey(found);
            if (isEditor)
                zq_.oznam("Našel jsem.");
        } else if (codes_.detailForm && list_.key() == lookUp(key)) {
            editDetail();
        }
    }

    QString keyText(const Value& key) const
    {
        if (key_.field.type != FieldType::Number)
            return key.toString().trimmed();
        const QString picture = codes_.grid.setup().columns.front()->picture;
        return padLeft(key.toString(), picture.isEmpty() ? key_.field.width : static_cast<int>(picture.size()));
    }

    void prepare(void* row, const Value& key) const
    {
        codes_.structure.set(row, indexOf(codes_.structure.fields(), key_.field.name), key);
    }

    Zq& zq_;
    CodeTable& codes_;
    RowList& list_;
    RowField key_;
    Kind kind_;
    Value entry_ = key_.field.blank();
    bool entering_ = false;
};

} // namespace

void CodeTable::edit(Context context, const QString& caption)
{
    const auto& columns = grid.setup().columns;
    ensure(!columns.empty() && columns.front()->source.isDeclared(),
           "the first column of a code list is its key field");
    const ColumnSetup& key = *columns.front();
    for (const auto& column : columns)
        if (detailForm || column.get() == &key)
            column->editable = false;
    if (selection.order.empty()) {
        RowChoice choice = grid.list().choice();
        choice.order = key.source;
        grid.list().choose(std::move(choice));
    }
    grid.setup().lines = 22;

    CodeWindow window(context, caption, *this, key.source, CodeWindow::Kind::Editor);
    window.form.translated();
    if (detailForm)
        grid.setup().onChoose = [&] { window.editDetail(); };
    const auto onGrid = [this](const std::function<void()>& action) {
        return [this, action] {
            grid.item().focus();
            action();
        };
    };
    const Button opis = button("opis").icon("printer").tip("Opsat číselník");
    if (print)
        opis.onClick(onGrid(print));
    window.layOut(key.picture.isEmpty() && key.box.box().format.upper ? QString(key.field().width, u'!') : key.picture,
                  {button("vymaž",
                          [&] {
                              const RecordNumber meant = window.left.meant();
                              onGrid([&] { window.remove(meant); })();
                          })
                       .icon("trash")
                       .tip("Vymazat položku"),
                   opis,
                   button("oprava",
                          [&] {
                              const RecordNumber meant = window.left.meant();
                              onGrid([&] { window.editDetail(meant); })();
                          })
                       .icon("pencil")
                       .tip("Opravit položku")
                       .visibleIf(detailForm != nullptr),
                   gap(), closeButton("konec").tip("Ukončit zadávání")});
    window.form.run();
}

bool CodeTable::pick(Context context)
{
    const Fields& fields = structure.fields();
    const auto isText = [](const Field& field) { return field.type == FieldType::Text; };
    const auto description = std::find_if(fields.begin() + 1, fields.end(), isText);
    if (isText(fields.front()) || fields.front().type == FieldType::Number || description == fields.end())
        grid.addColumn(std::make_shared<ColumnSetup>("Ozn.", fieldOf(structure, 0), ""));
    if (description != fields.end())
        grid.addColumn(std::make_shared<ColumnSetup>("Popis", fieldOf(structure, description - fields.begin()), ""));
    grid.setup().lines = 22;

    CodeWindow window(context, "Výběr ze seznamu", *this, fieldOf(structure, 0), CodeWindow::Kind::PickList);
    bool chosen = false;
    window.layOut({}, {gap(), chooseButton("VYBER", grid, window.form, window.left, chosen),
                       cancelButton("konec").tip("Ukončit zadávání")});
    return window.form.run() && chosen;
}

bool pickFrom(Context context, const QString& title, const AnyGrid& grid)
{
    Form form(context, title);
    const RowLeft left(grid);
    bool chosen = false;
    form.row(grid.item());
    form.buttons(chooseButton("vyber", grid, form, left, chosen), cancelButton("konec"));
    return form.run() && chosen;
}

QString k_ean13(const QString& code)
{
    const QString digits = code.trimmed().leftJustified(12, u'0', true);
    if (leadingNumber(digits) == 0)
        return {};
    int sum = 0;
    for (int at = 0; at < digits.size(); ++at)
        sum += std::max(digits[at].digitValue(), 0) * (at % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace obrix::ui
