#include "framework/ui/forms.h"
#include "framework/ui/grid/column_setup.h"
#include "framework/ui/grid/filter_state.h"

namespace obrix::ui {
namespace {

/// The dialog `filtr`.
class FilterForm {
public:
    FilterForm(Context context, FilterState& state) : form_(context, "Vyberte podmínku"), state_(state) {}

    bool run()
    {
        bool negated = false;
        const auto hasThird = [this] { return hasField(2); };
        form_.table([&] {
            addLine(0, label([=] { return hasThird() ? "(" : ""; }), label(""));
            addLine(1, label(""), label([=] { return hasThird() ? ")" : ""; }));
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
        Choices fields{"zvolte pole "};
        for (const FilterDefinition& definition : state_.definitions)
            fields.push_back(definition.caption);

        std::vector<Item> items{
            before,
            list(line.field, fields)
                .named("Pole " + number)
                .visibleIf([this, at] { return isShown(at); })
                .onChange([this, &line] { offerDefaults(line); }),
            list(line.op, [this, &line] { return operatorsOf(line); }).named("Operátor " + number).visibleIf(filled),
            block([this, at](Form& form) { form.addRow(valueBoxes(at)); }), after};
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
            line.lower = definition->from.isNull() ? definition->source.field.blank() : definition->from;
            line.upper = definition->to.isNull() ? definition->source.field.blank() : definition->to;
        }
        if (line.op > std::ssize(operatorsOf(line)))
            line.op = 1;
    }

    /// Every field has boxes of its own kind, and those of the chosen one are shown.
    std::vector<Item> valueBoxes(int at)
    {
        FilterLine& line = state_.lines[at];
        const QString number = QString::number(at + 1);
        std::vector<Item> items;
        for (FilterDefinition& definition : state_.definitions) {
            if (definition.source.field.type == FieldType::Logical)
                continue;
            const auto chosen = [=, this, &line, &definition] {
                return isShown(at) && state_.definitionOf(line) == &definition;
            };
            const auto between = [chosen, &line] { return chosen() && line.op == FilterLine::seventhOperator; };
            const Box lower = pictureBox(definition.source.field, definition.picture, line.lower);
            items.push_back(lower.named("Hodnota " + number).visibleIf(chosen));
            if (!definition.hasRange()) {
                lower.chars(20);
                continue;
            }
            if (at > 0)
                lower.onLeave([&] { remember(definition, line.lower, line.upper = std::max(line.lower, line.upper)); });
            items.push_back(label("-").visibleIf(between));
            items.push_back(
                pictureBox(definition.source.field, definition.picture, line.upper)
                    .named("Do " + number)
                    .visibleIf(between)
                    .onLeave([&] { remember(definition, line.lower = std::min(line.lower, line.upper), line.upper); }));
        }
        return items;
    }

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
