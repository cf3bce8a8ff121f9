#include "framework/ui/boxes.h"
#include "framework/ui/controls/line_box.h"
#include "framework/values/text.h"

namespace obrix::ui {

namespace {

class NumberBox : public LineBox {
public:
    /// With a `step` the box has arrows.
    explicit NumberBox(Binding binding, int step = 0) : LineBox(std::move(binding)), step_(step) {}

    QString display(const Value& value) const override
    {
        const Decimal number = value.toNumber();
        if (format.blankZero && number.isZero())
            return {};
        if (format.zeroFilled && number.sign() >= 0)
            return padLeft(number.toString(decimals()), width(), u'0');
        return isGrouped() ? number.grouped(decimals()) : number.toString(decimals());
    }
    Qt::Alignment alignment() const override { return Qt::AlignRight; }

protected:
    /// A group's blank is half as wide as a digit. The longest fields hold more than anyone types.
    int screenChars() const override { return std::min(width(), 14) + (isGrouped() ? (wholeDigits() - 1) / 6 : 0); }

    bool admit(QString& text) const override
    {
        text.replace(u'.', u',');
        const auto input = split(text);
        return input && input->whole.size() <= wholeDigits() && input->fraction.size() <= width();
    }
    /// An amount is never taken for full: "100" and "100,50" are both ended by Enter.
    bool isFull(const QString& text) const override
    {
        return decimals() == 0 && !hasArrows() && QString(text).remove(u',').size() == width();
    }

    Value read() const override
    {
        QString text = typed().replace(u'.', u',');
        // In a whole number a separator typed last opens no group.
        if (decimals() == 0 && text.endsWith(u','))
            text.chop(1);
        const auto input = split(text);
        if (!input || input->open || input->fraction.size() > decimals())
            refuseInput("Chybně zadané číslo.");
        const auto parsed = Decimal::parse(input->sign + u'0' + input->whole + u',' + input->fraction + u'0');
        if (!parsed)
            refuseInput("Chybně zadané číslo.");
        const Decimal number = parsed->round(decimals());
        if (format.low && (number < *format.low || number > *format.high))
            refuseInput("Zadejte číslo od " + format.low->toString() + " do " + format.high->toString() + ".");
        return number;
    }

    bool hasArrows() const override { return step_ != 0; }
    Value stepped(const Value& value, bool up) const override
    {
        return std::clamp(value.toNumber() + (up ? step_ : -step_), *format.low, *format.high);
    }

private:
    /// A number as typed: a dot is the decimal comma, and in a box with decimals the last of several separators is the
    /// comma, the others part the thousands, as in "1.234,56". In a whole number each separator parts the thousands.
    struct Typed {
        QString sign, whole, fraction;
        /// The last group of thousands is still short of its three digits.
        bool open = false;
    };
    std::optional<Typed> split(const QString& text) const
    {
        Typed typed;
        // Blanks part the thousands, the hard ones of a copied figure too.
        QString rest = text;
        rest.removeIf([](QChar c) { return c.isSpace(); });
        if (rest.startsWith(u'-')) {
            typed.sign = u'-';
            rest.remove(0, 1);
        }
        QStringList groups = rest.split(u',');
        if (decimals() > 0 && groups.size() > 1)
            typed.fraction = groups.takeLast();
        typed.whole = groups.join(QString());
        const QString digits = typed.whole + typed.fraction;
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        if (groups.size() > 1) {
            // Only the last group of a whole number is still being typed; before a comma each has its three digits.
            const bool lastOpen = decimals() == 0;
            if (groups.front().isEmpty() || groups.front().size() > 3)
                return std::nullopt;
            for (qsizetype i = 1; i < groups.size(); ++i)
                if (groups[i].size() > 3 || (groups[i].size() < 3 && (i + 1 < groups.size() || !lastOpen)))
                    return std::nullopt;
            typed.open = lastOpen && groups.back().size() < 3;
        }
        return typed;
    }

    int decimals() const { return field().decimals; }
    int width() const { return field().width > 0 ? field().width : decimals() > 0 ? 12 + decimals() : 10; }
    int wholeDigits() const { return decimals() > 0 ? width() - decimals() - 1 : width(); }
    bool isGrouped() const { return format.grouped.value_or(decimals() > 0); }

    int step_;
};

} // namespace

Box number(Binding value)
{
    return Box(std::make_shared<NumberBox>(std::move(value)));
}

Box number(Binding value, int width, int decimals)
{
    const Box box = number(std::move(value));
    box.box().format.width = width;
    box.box().format.decimals = decimals;
    return box;
}

Box spinner(Binding value, int low, int high, int step)
{
    const Box box(std::make_shared<NumberBox>(std::move(value), step));
    box.box().format.width = static_cast<int>(std::max(QString::number(low).size(), QString::number(high).size()));
    box.box().format.decimals = 0;
    return box.range(low, high);
}

} // namespace obrix::ui
