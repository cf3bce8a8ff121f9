/*
 * Runs the dialog in which the user puts together a filter of up to three lines, each with a
 * field, an operator and its values. The controls are bound to the lines of the FilterState, and
 * what is visible is worked out from those lines: a further line shows once the one before it has
 * a field and a joining word. Confirming calls `FilterState::build`, which makes the predicate;
 * cancelling leaves the former predicate standing.
 */
#include "framework/ui/forms.h"
#include "framework/ui/grid/column_setup.h"
#include "framework/ui/grid/filter_state.h"

#include <QGridLayout>
#include <QWidget>

namespace obrix::ui {
namespace {

/// The value boxes of one line. Those of all fields share the same room, since only one field's are shown at a time.
class ValueBoxes : public Control {
public:
    // `Lower`, `Dash` and `Upper` are the layout's columns 0 to 2. A `Whole` box starts at column
    // 0 and spans all four.
    enum Place { Lower, Dash, Upper, Whole };
    std::vector<std::pair<Place, Item>> items;

protected:
    QWidget* createWidget() override
    {
        auto* frame = new QWidget;
        auto* layout = new QGridLayout(frame);
        layout->setContentsMargins({});
        layout->setSpacing(6);
        // Spare room goes to the last column, which keeps the two bounds and the dash together on
        // the left.
        layout->setColumnStretch(Whole, 1);
        for (const auto& [place, item] : items)
            layout->addWidget(form().enlist(item.control(), this), 0, place == Whole ? Lower : place, 1,
                              place == Whole ? Whole + 1 : 1, Qt::AlignLeft);
        return frame;
    }
};

/// The dialog `filtr`.
class FilterForm {
public:
    FilterForm(Context context, FilterState& state) : form_(context, "Vyberte podmínku"), state_(state) {}

    bool run()
    {
        bool negated = false;
        // The brackets show how `build` groups three lines, the first two before the third, so
        // they appear only when the third is in use.
        const auto hasThird = [this] { return hasField(2); };
        form_.table([&] {
            addLine(0, label("(").visibleIf(hasThird), label(""));
            addLine(1, label(""), label(")").visibleIf(hasThird));
            addLine(2, label(""), label(""));
        });
        form_.buttons(okButton("O K"), okButton("Negace", [&] { negated = true; }).icon("slash-circle"),
                      cancelButton("Zrušit"));
        const bool confirmed = form_.run();
        if (confirmed)
            state_.build(negated);
        return confirmed;
    }

private:
    bool isShown(int at) const { return at == 0 || (hasField(at - 1) && state_.lines[at - 1].join != FilterLine::End); }
    bool hasField(int at) const { return isShown(at) && state_.definitionOf(state_.lines[at]); }

    void addLine(int at, const Item& before, const Item& after)
    {
        FilterLine& line = state_.lines[at];
        const QString number = QString::number(at + 1);
        const auto filled = [this, at] { return hasField(at); };
        // The first choice stands for no field, which is why `definitionOf` takes 2 from the
        // number of the choice.
        Choices fields{"zvolte pole "};
        for (const FilterDefinition& definition : state_.definitions)
            fields.push_back(definition.caption);

        std::vector<Item> items{before,
                                list(line.field, fields)
                                    .named("Pole " + number)
                                    .visibleIf([this, at] { return isShown(at); })
                                    .onChange([this, &line] { offerDefaults(line); }),
                                list(line.op, [this, &line] { return operatorsOf(line); })
                                    .chars(6)
                                    .named("Operátor " + number)
                                    .visibleIf(filled),
                                valueBoxes(at), after};
        // The third line gets no joining word, since no line can follow it.
        if (at < 2)
            items.push_back(
                list(line.join, {"K O N E C", "a zároveň", "nebo"}).named("Spojka " + number).visibleIf(filled));
        form_.addRow(items);
    }

    Choices operatorsOf(const FilterLine& line) const
    {
        const FilterDefinition* definition = state_.definitionOf(line);
        const QStringList operators = definition ? definition->operators() : QStringList{" "};
        return {operators.begin(), operators.end()};
    }

    void offerDefaults(FilterLine& line) const
    {
        if (const FilterDefinition* definition = state_.definitionOf(line)) {
            // Offers the bounds last used with this field, or else blanks of the field's own type,
            // so that no value of the former field's type stays behind.
            line.lower = definition->from.isNull() ? definition->source.field.blank() : definition->from;
            line.upper = definition->to.isNull() ? definition->source.field.blank() : definition->to;
        }
        // A text field has seven operators and a logical one two, so operator 5 falls back to 1 on
        // such a change. `op` is later used as an index without a check.
        if (line.op > std::ssize(operatorsOf(line)))
            line.op = 1;
    }

    /// Every field has boxes of its own kind, and those of the chosen one are shown.
    Item valueBoxes(int at)
    {
        const auto boxes = std::make_shared<ValueBoxes>();
        for (FilterDefinition& definition : state_.definitions)
            if (definition.source.field.type != FieldType::Logical)
                addBoxes(*boxes, at, definition);
        return Item(boxes);
    }

    // The boxes of all fields on a line are bound to the same two values. Their lambdas keep
    // references to `definition` and `line`, so neither vector element may move while the form is
    // in use.
    void addBoxes(ValueBoxes& boxes, int at, FilterDefinition& definition)
    {
        FilterLine& line = state_.lines[at];
        const auto chosen = [&, at] { return isShown(at) && state_.definitionOf(line) == &definition; };
        const auto between = [chosen, &line] { return chosen() && line.op == FilterLine::seventhOperator; };
        const auto box = [&](Value& value, const QString& name) {
            return pictureBox(definition.source.field, definition.picture, value).named(name + QString::number(at + 1));
        };

        const Box lower = box(line.lower, "Hodnota ").visibleIf(chosen);
        // A text has no upper bound, so its one box takes the whole width.
        if (!definition.hasRange()) {
            boxes.items.emplace_back(ValueBoxes::Whole, lower.chars(24));
            return;
        }
        // From the second line on, leaving the lower box lifts a smaller upper bound: 10 to 5
        // becomes 10 to 10.
        if (at > 0)
            lower.onLeave([&] { remember(definition, line.lower, line.upper = std::max(line.lower, line.upper)); });
        const Box upper = box(line.upper, "Do ").visibleIf(between);
        // Leaving the upper box draws the lower bound down instead: 10 to 5 becomes 5 to 5.
        upper.onLeave([&] { remember(definition, line.lower = std::min(line.lower, line.upper), line.upper); });
        boxes.items.emplace_back(ValueBoxes::Lower, lower);
        boxes.items.emplace_back(ValueBoxes::Dash, label("-").visibleIf(between));
        boxes.items.emplace_back(ValueBoxes::Upper, upper);
    }

    // Kept in the definition and not in the line, so `offerDefaults` can offer the bounds again on
    // whichever line the field is chosen next.
    static void remember(FilterDefinition& definition, const Value& from, const Value& to)
    {
        definition.from = from;
        definition.to = to;
    }

    Form form_;
    FilterState& state_;
};

} // namespace

bool FilterState::ask(Context context)
{
    return FilterForm(context, *this).run();
}

} // namespace obrix::ui
