/*
 * Builds the boxes in which a value is picked rather than typed: a tick box, a set of radio
 * buttons, and a list that drops down or stands open. The last two share a base that loads the
 * choices, finds the bound value among them and hands its place to the subclass to show; a pick
 * goes the other way, from a place to that choice's value and on to choose(). The widget has to
 * exist before refresh(), which fills it, shows the value and then enables or disables each
 * choice.
 */
#include "framework/ui/boxes.h"
#include "framework/ui/form.h"
#include "framework/ui/form_window.h"
#include "framework/values/errors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListView>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QtMath>

namespace obrix::ui {

namespace {

// Qt takes a single ampersand in a button's text as the mark of an access key, so each is doubled:
// "Food & Drink" goes in as "Food && Drink" and is painted with one.
QString withoutMnemonic(QString text)
{
    return text.replace('&', "&&");
}

class CheckBox : public BoxControl {
public:
    CheckBox(Binding binding, QString text) : BoxControl(std::move(binding)), text_(std::move(text)) {}

    QString text() const override { return form().tx(text_); }
    Qt::Alignment alignment() const override { return Qt::AlignHCenter; }
    bool isPressable() const override { return true; }
    std::vector<QKeyCombination> ownKeys() const override { return keys_; }
    void addOwnKey(QKeyCombination key) override
    {
        keys_.push_back(key);
        if (box_)
            box_->setText(withAccessKey(text(), accessKeyOf(keys_)));
    }
    void dropOwnKey(QKeyCombination key) override
    {
        std::erase(keys_, key);
        if (box_)
            box_->setText(withAccessKey(text(), accessKeyOf(keys_)));
    }
    /// As a click: the box is entered, ticked or cleared, and left for where the focus was.
    void pressByKey() override
    {
        form().window().press(*this, Key::Other, true, [this] {
            // Being read-only stops just the mouse, see showReadOnly(), and click() would tick the
            // box regardless, so the key has to check for itself.
            if (!isReadOnly())
                box_->click();
        });
    }

protected:
    QWidget* createWidget() override
    {
        box_ = new QCheckBox(withoutMnemonic(text()));
        // clicked comes from the user or from click(), and not from setChecked(), so showing a
        // value does not write it back.
        QObject::connect(box_, &QCheckBox::clicked, box_, [this](bool ticked) {
            choose(binding.field.type == FieldType::Logical ? Value(ticked) : Value(ticked ? 1 : 0), Key::Other);
        });
        return box_;
    }
    // A cleared box stores false or 0, so it comes back cleared only if isEmpty() counts both as
    // empty.
    void show(const Value& value) override { box_->setChecked(!value.isEmpty()); }
    Value read() const override { return box_->isChecked(); }
    void showReadOnly(bool readOnly) override { box_->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly); }

private:
    QString text_;
    QCheckBox* box_ = nullptr;
    std::vector<QKeyCombination> keys_;
};

/// One value out of a list of choices. The arrows change it at once.
class ChoiceBox : public BoxControl {
public:
    ChoiceBox(Binding binding, std::function<Choices()> source)
        : BoxControl(std::move(binding)), source_(std::move(source))
    {}

    QString display(const Value& value) const override
    {
        // Loads afresh instead of using choices_, so the text is right even before the first
        // refresh(). A value that matches no choice gives an empty text.
        const Choices choices = load();
        const int place = placeOf(choices, value);
        return place < 0 ? QString() : choices[place].text;
    }

    void refresh() override
    {
        // The order matters: showChoices() reads choices_, so the new list is stored first;
        // refilling can lose the current line, so the value is shown after it; and new items start
        // out enabled, so their conditions are applied last.
        Choices fresh = load();
        const auto same = [](const Choice& a, const Choice& b) { return a.text == b.text && a.value == b.value; };
        // Lengths are compared too, so a list that merely grew counts as changed. Conditions are
        // not compared, which is why they are applied below in either case.
        const bool changed = !std::equal(fresh.begin(), fresh.end(), choices_.begin(), choices_.end(), same);
        choices_ = std::move(fresh);
        if (changed) {
            showChoices();
            show(binding.get());
        }
        for (int place = 0; place < std::ssize(choices_); ++place)
            enableChoice(place, isOffered(place));
        BoxControl::refresh();
    }

    KeyUse keyPressed(const QKeyEvent& event) override
    {
        const Qt::Key key = plainKey(event);
        const int step = key == Qt::Key_Up || key == Qt::Key_Left      ? -1
                         : key == Qt::Key_Down || key == Qt::Key_Right ? 1
                                                                       : 0;
        if (step == 0)
            return KeyUse::Form;
        // Steps over choices not on offer: with place 1 chosen out of four and place 2 disabled,
        // Down picks place 3. With nothing chosen the start is -1, so Down begins at place 0,
        // while Up begins at -2 and picks nothing. The key counts as used even then.
        for (int place = chosen() + step; place >= 0 && place < std::ssize(choices_); place += step) {
            if (isOffered(place)) {
                pick(place, step < 0 ? Key::Up : Key::Down);
                break;
            }
        }
        return KeyUse::Done;
    }

protected:
    virtual void showChoices() = 0;
    virtual void enableChoice(int place, bool enabled) = 0;
    virtual void showChosen(int place) = 0;

    void show(const Value& value) override { showChosen(placeOf(choices_, value)); }
    Value read() const override { return binding.get(); }
    void showReadOnly(bool readOnly) override { widget()->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly); }

    const Choices& choices() const { return choices_; }
    int chosen() const { return placeOf(choices_, binding.get()); }
    void pick(int place, Key key) { choose(Value(choices_[place].value), key); }

private:
    static int placeOf(const Choices& choices, const Value& value)
    {
        // The first match wins, so of two choices with equal values the later one can be picked
        // but is shown as the earlier.
        const auto found =
            std::find_if(choices.begin(), choices.end(), [&](const Choice& choice) { return choice.value == value; });
        return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
    }

    bool isOffered(int place) const { return !choices_[place].enabledIf || choices_[place].enabledIf(); }

    Choices load() const
    {
        Choices choices = source_();
        // Choices without a value of their own get one by place. The number also goes up for those
        // that have one: with firstChoice 1 and a value set on the second of three, the first gets
        // 1 and the third 3. In a text field the choice's text is its value; in a logical one
        // number 0 gives false and any other true.
        int number = binding.firstChoice;
        for (Choice& choice : choices) {
            if (choice.value.isNull())
                choice.value = binding.field.type == FieldType::Text      ? Value(choice.text)
                               : binding.field.type == FieldType::Logical ? Value(number != 0)
                                                                          : Value(number);
            ++number;
        }
        return choices;
    }

    std::function<Choices()> source_;
    Choices choices_;
};

// A fixed list with one radio button for each choice, in the same order, so a place is an index
// into buttons_ as well as choices_. described_ holds the list for createWidget(), since choices_
// stays empty until the first refresh().
class OptionsBox : public ChoiceBox {
public:
    OptionsBox(Binding binding, const Choices& choices)
        : ChoiceBox(std::move(binding), [choices] { return choices; }), described_(choices)
    {}

    // With nothing chosen the place is -1, so the first button takes the focus; without buttons it
    // is the group itself.
    QWidget* focusWidget() const override { return buttons_.empty() ? widget() : buttons_[std::max(chosen(), 0)]; }

protected:
    QWidget* createWidget() override
    {
        // Each text counts four characters more than it has. Three texts of 10 make 3 * 14 = 42
        // and fit in one row; five make 70 and go in a column, unless the format settles it.
        constexpr int longestRow = 56, buttonChars = 4;
        qsizetype length = 0;
        for (const Choice& choice : described_)
            length += choice.text.size() + buttonChars;
        const bool across = format.across.value_or(length <= longestRow);

        // A long column of them goes on in a second one beside it, so that the form still fits a small screen.
        constexpr int longestColumn = 10;
        const int count = int(std::ssize(described_));
        const bool twoColumns = !across && count > longestColumn;
        // Rounded up, so the first column gets the odd one: 11 choices make 6 rows, with places 0
        // to 5 on the left and 6 to 10 on the right.
        const int rows = (count + 1) / 2;
        auto* group = new QWidget;
        QLayout* layout = nullptr;
        if (twoColumns) {
            auto* grid = new QGridLayout(group);
            grid->setHorizontalSpacing(10);
            grid->setVerticalSpacing(2);
            layout = grid;
        } else {
            auto* box = new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, group);
            box->setSpacing(across ? 10 : 2);
            layout = box;
        }
        layout->setContentsMargins(0, 0, 0, 0);
        for (int place = 0; place < count; ++place) {
            auto* button = buttons_.emplace_back(new QRadioButton(withoutMnemonic(form().tx(described_[place].text))));
            // Qt does not let setChecked(false) clear the checked button of an exclusive set, and
            // a value that matches no choice needs all of them clear. showChosen() sees to it that
            // at most one is checked.
            button->setAutoExclusive(false);
            if (form().showsTips())
                button->setToolTip(described_[place].tip);
            button->setFocusPolicy(Qt::TabFocus);
            QObject::connect(button, &QRadioButton::clicked, group, [this, place] { pick(place, Key::Mouse); });
            if (twoColumns)
                static_cast<QGridLayout*>(layout)->addWidget(button, place % rows, place / rows);
            else
                layout->addWidget(button);
        }
        return group;
    }
    void showChoices() override {}
    void enableChoice(int place, bool enabled) override { buttons_[place]->setEnabled(enabled); }
    void showChosen(int chosen) override
    {
        for (int place = 0; place < std::ssize(buttons_); ++place)
            buttons_[place]->setChecked(place == chosen);
    }

private:
    Choices described_;
    std::vector<QRadioButton*> buttons_;
};

/// A drop-down list that takes its size as Qt's does when it adjusts to its contents: as wide as its widest choice, or
/// as its given number of characters and an icon, and never narrower than it was when first laid out. Qt's own policies
/// for that build the list's popup as they are set, which took longer than the rest of the box; this one is built when
/// it first drops down.
class DropDown : public QComboBox {
public:
    explicit DropDown(int chars) : chars_(chars) {}

    /// The choices have changed.
    void forgetSize()
    {
        // least_ is kept, so new choices change the size the box asks for but not the smallest
        // size first measured.
        size_ = {};
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        if (!size_.isValid())
            size_ = measured();
        return size_;
    }

    QSize minimumSizeHint() const override
    {
        if (!least_.isValid())
            least_ = measured();
        return least_;
    }

    /// A box of no value opens its list on its first line that can be chosen, shown as current: Enter takes it and
    /// Down moves to the next. Qt would make the first current unseen once the list gets the focus.
    void showPopup() override
    {
        QComboBox::showPopup();
        if (currentIndex() >= 0)
            return;
        for (int place = 0; place < count(); ++place)
            if (const QModelIndex line = model()->index(place, 0); line.flags().testFlag(Qt::ItemIsEnabled)) {
                view()->setCurrentIndex(line);
                return;
            }
        view()->setCurrentIndex({});
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QComboBox::changeEvent(event);
        // Both sizes rest on the font and the style, so a change of either voids them.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            size_ = least_ = {};
    }

private:
    QSize measured() const
    {
        const QFontMetrics& metrics = fontMetrics();
        QSize size;
        // A given number of characters wins over the choices: 10 of them, with an X 8 pixels wide
        // and a 16-pixel icon, make 10 * 8 + 16 + 4 = 100, to which the style then adds its own
        // parts. An empty list gets room for seven letters.
        if (chars_ > 0)
            size.setWidth(chars_ * metrics.horizontalAdvance(u'X') + iconSize().width() + 4);
        else if (count() == 0)
            size.setWidth(7 * metrics.horizontalAdvance(u'x'));
        else
            for (int place = 0; place < count(); ++place)
                size.setWidth(std::max(size.width(), metrics.boundingRect(itemText(place)).width()));
        size.setHeight(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        if (chars_ > 0)
            size.setHeight(std::max(size.height(), iconSize().height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }

    int chars_;
    mutable QSize size_, least_;
};

/// A drop-down list, or an open one when it is given lines.
class ListBox : public ChoiceBox {
public:
    using ChoiceBox::ChoiceBox;

    bool expands() const override { return format.lines >= 8; }

protected:
    class View : public QListView {
    public:
        View(int chars, int lines) : chars_(chars), lines_(lines) {}
        QSize sizeHint() const override
        {
            // Without a number of characters the widest line counts, with 30 added, and the width
            // is never below 160. Five lines of a font 16 high make a height of (16 + 2) * 5 + 4 =
            // 94.
            const int width = chars_ > 0 ? chars_ * fontMetrics().horizontalAdvance(u'0') : sizeHintForColumn(0) + 30;
            return {std::max(width, 160), (fontMetrics().height() + 2) * lines_ + 4};
        }

    private:
        int chars_, lines_;
    };

    QWidget* createWidget() override { return format.lines > 0 ? createOpenList() : createDropDown(); }

    QWidget* createDropDown()
    {
        dropDown_ = new DropDown(format.chars);
        // A drop-down comes with a model of items of its own; putting another in its place costs as much as making
        // the box.
        model_ = qobject_cast<QStandardItemModel*>(dropDown_->model());
        ensure(model_ != nullptr, "a drop-down holds its items in a model of items");
        dropDown_->setMaxVisibleItems(20);
        // activated comes from the user's choice and not from setCurrentIndex(), so no check of
        // showing_ is needed here.
        QObject::connect(dropDown_, &QComboBox::activated, dropDown_, [this](int place) { pick(place, Key::Other); });
        return dropDown_;
    }

    QWidget* createOpenList()
    {
        view_ = new View(format.chars, format.lines);
        model_ = new QStandardItemModel(view_);
        view_->setModel(model_);
        view_->setEditTriggers(QListView::NoEditTriggers);
        view_->setSizePolicy(QSizePolicy::Preferred, expands() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        // Connected after setModel(), which gives the view a new selection model. currentChanged
        // also comes for changes made by the code; showing_ holds those back, and a change while
        // another box is current is ignored.
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, view_,
                         [this](const QModelIndex& index) {
                             if (!showing_ && index.isValid() && form().current() == this)
                                 pick(index.row(), Key::Other);
                         });
        return view_;
    }

    void showChoices() override
    {
        // Clearing and refilling can move the open list's current line, which would otherwise be
        // taken for the user's choice.
        const QScopedValueRollback showing(showing_, true);
        model_->clear();
        for (const Choice& choice : choices())
            model_->appendRow(new QStandardItem(choice.text));
        // A box laid out narrower than its choices grows no smaller than they are.
        if (dropDown_) {
            dropDown_->forgetSize();
            dropDown_->setMinimumWidth(dropDown_->sizeHint().width());
        }
    }
    void enableChoice(int place, bool enabled) override { model_->item(place)->setEnabled(enabled); }
    void showChosen(int place) override
    {
        const QScopedValueRollback showing(showing_, true);
        // For a place of -1 both ways leave nothing current, since the index of row -1 is an
        // invalid one.
        if (dropDown_)
            dropDown_->setCurrentIndex(place);
        else
            view_->setCurrentIndex(model_->index(place, 0));
    }

private:
    DropDown* dropDown_ = nullptr;
    QListView* view_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    bool showing_ = false;
};

} // namespace

Box check(Binding value, const QString& text)
{
    return Box(std::make_shared<CheckBox>(std::move(value), text)).tabStop(false);
}

Box options(Binding value, Choices choices)
{
    return Box(std::make_shared<OptionsBox>(std::move(value), choices));
}

Box list(Binding value, Choices choices)
{
    // Each call returns a copy, so the values that load() fills in never reach the kept list.
    return list(std::move(value), [choices = std::move(choices)] { return choices; });
}

Box list(Binding value, std::function<Choices()> choices)
{
    return Box(std::make_shared<ListBox>(std::move(value), std::move(choices)));
}

} // namespace obrix::ui
