/*
 * Parses the expressions and texts of layouts into functions that are evaluated later against a
 * scope. parseText() cuts a text at its braces, placeholder() splits off a format, and Parser
 * reads the rest by recursive descent, one level per operator rank. Each step wraps the functions
 * of its operands in a new one and works out what is known beforehand: whether the result is
 * constant, which source it reads and how many decimals it has. Faulty input ends in a Refusal.
 */
#include "framework/report/expression.h"

#include "framework/report/names.h"
#include "framework/values/errors.h"

namespace obrix::report {
namespace {

using Operation = Value (*)(const Value&, const Value&);

// Signs of equal rank are applied from left to right.
struct Operator {
    QStringView sign;
    /// Higher binds tighter.
    int rank;
    Operation apply;
};

constexpr int comparisonRank = 3;
constexpr int productRank = 5;
constexpr int quotientDecimals = 10;
/// Far past any layout's need, and short enough that neither parsing nor evaluating by recursion can exhaust the stack
/// or take noticeable time.
constexpr qsizetype longestExpression = 2000;
constexpr int deepestExpression = 64;

// Two dates give the days between them, positive when the first is later: 10 March minus 1 March
// is 9.
Value difference(const Value& a, const Value& b)
{
    return a.is<QDate>() && b.is<QDate>() ? Value(b.toDate().daysTo(a.toDate())) : Value(a.toNumber() - b.toNumber());
}

// A zero divisor yields a default Decimal instead of an error, so a ratio over an empty list can
// still be printed.
Value quotient(const Value& a, const Value& b)
{
    return b.toNumber().isZero() ? Decimal() : divide(a.toNumber(), b.toNumber(), quotientDecimals);
}

// A sign stands before any that is its beginning.
constexpr Operator operators[] = {
    {u"or", 1, [](const Value& a, const Value& b) { return Value(!a.isEmpty() || !b.isEmpty()); }},
    {u"and", 2, [](const Value& a, const Value& b) { return Value(!a.isEmpty() && !b.isEmpty()); }},
    {u"==", 3, [](const Value& a, const Value& b) { return Value(a == b); }},
    {u"=", 3, [](const Value& a, const Value& b) { return Value(a == b); }},
    {u"!=", 3, [](const Value& a, const Value& b) { return Value(a != b); }},
    {u"<=", 3, [](const Value& a, const Value& b) { return Value(a <= b); }},
    {u">=", 3, [](const Value& a, const Value& b) { return Value(a >= b); }},
    {u"<", 3, [](const Value& a, const Value& b) { return Value(a < b); }},
    {u">", 3, [](const Value& a, const Value& b) { return Value(a > b); }},
    {u"+", 4, [](const Value& a, const Value& b) { return Value(a.toNumber() + b.toNumber()); }},
    {u"-", 4, difference},
    {u"*", 5, [](const Value& a, const Value& b) { return Value(a.toNumber() * b.toNumber()); }},
    {u"/", 5, quotient},
};

Expression combined(const Operator& with, Expression a, Expression b)
{
    // The left operand's source wins. An unset number of decimals ranks below any set one, so 0
    // and 2 give 2, while 0 beside unset gives 0 here and is reset below.
    Expression result{{}, a.constant && b.constant, a.source ? a.source : b.source, std::max(a.decimals, b.decimals)};
    if (with.sign == u"/")
        result.decimals = 2;
    // A field of whole numbers must not round away the decimals of a value beside it.
    else if (result.decimals == 0 && a.decimals != b.decimals)
        result.decimals.reset();
    // Moved, not copied: a copy of a long sum would copy all the terms before it.
    result.evaluate = [apply = with.apply, a = std::move(a.evaluate), b = std::move(b.evaluate)](const Scope& scope) {
        // Both sides are evaluated every time; "and" and "or" do not stop at the first.
        return apply(a(scope), b(scope));
    };
    return result;
}

// Changes only the value; source, decimals and the other properties of the operand stay.
Expression mapped(Expression operand, Value (*apply)(const Value&))
{
    operand.evaluate = [inner = std::move(operand.evaluate), apply](const Scope& scope) { return apply(inner(scope)); };
    return operand;
}

// Evaluates the term on the last row of a source. The scope is taken by value, so moving the
// cursor does not disturb the caller.
Expression lastOf(Expression term, int source)
{
    term.evaluate = [inner = term.evaluate, source](Scope scope) {
        Cursor& cursor = scope.cursors[source];
        // Rows 5 up to 8 give 7. For an empty range the cursor stays at its start instead of
        // falling before it.
        cursor.at = std::max(cursor.from, cursor.to - 1);
        return inner(scope);
    };
    term.constant = false;
    return term;
}

// Works through rest_, a view into the caller's text, which is held by reference and so must
// outlive the parser.
class Parser {
public:
    Parser(const QString& text, const Names& names) : text_(text), rest_(text), names_(names) {}

    Expression whole()
    {
        // Checked before any parsing, so the recursion never starts on an overlong text.
        if (text_.size() > longestExpression)
            throw Refusal(QString("výraz \"%1…\" je delší než %2 znaků").arg(text_.left(40)).arg(longestExpression));
        Expression result = binary(1);
        // Something left over, as in "1 2", means that the expression is not understood as a
        // whole.
        if (!rest_.trimmed().isEmpty())
            fail();
        return result;
    }

private:
    static bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

    [[noreturn]] void fail() const { throw Refusal(QString("chybný výraz \"%1\"").arg(text_)); }

    /// Counts a level of brackets, arguments or signs while it lasts.
    class Deeper {
    public:
        explicit Deeper(Parser& parser) : parser_(parser)
        {
            if (++parser_.depth_ > deepestExpression)
                throw Refusal(QString("výraz \"%1…\" je vnořen hlouběji než do %2 úrovní")
                                  .arg(parser_.text_.left(40))
                                  .arg(deepestExpression));
        }
        ~Deeper() { --parser_.depth_; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        Parser& parser_;
    };

    // Skips spaces and consumes the sign only if it is there. A sign made of letters must end
    // where the word ends, so "or" is not taken from "order".
    bool take(QStringView sign)
    {
        rest_ = rest_.trimmed();
        if (!rest_.startsWith(sign) ||
            (isNamePart(sign[0]) && rest_.size() > sign.size() && isNamePart(rest_[sign.size()])))
            return false;
        rest_ = rest_.mid(sign.size());
        return true;
    }

    void expect(QStringView sign)
    {
        if (!take(sign))
            fail();
    }

    // Reads operands of the next higher rank and joins them as long as signs of this rank follow.
    // So 10 - 4 - 3 is (10 - 4) - 3, and 2 + 3 * 4 multiplies first.
    Expression binary(int rank)
    {
        if (rank > productRank)
            return operand();
        // Negation sits at the rank of comparisons: "not a = b" negates the comparison, while "not
        // a and b" negates only a.
        if (rank == comparisonRank && (take(u"not") || take(u"!"))) {
            const Deeper deeper(*this);
            return mapped(binary(rank), [](const Value& value) { return Value(value.isEmpty()); });
        }

        Expression result = binary(rank + 1);
        while (true) {
            // The search itself consumes the sign it finds, so the rank has to be compared before
            // take() is called.
            const auto* next = std::find_if(std::begin(operators), std::end(operators),
                                            [&](const Operator& each) { return each.rank == rank && take(each.sign); });
            if (next == std::end(operators))
                return result;
            result = combined(*next, std::move(result), binary(rank + 1));
        }
    }

    Expression operand()
    {
        // A minus in front binds tighter than any operator between two operands.
        if (take(u"-")) {
            const Deeper deeper(*this);
            return mapped(operand(), [](const Value& value) { return Value(-value.toNumber()); });
        }
        if (take(u"("))
            return before(u")");
        for (const QStringView quote : {u"'", u"\""})
            if (take(quote))
                return quoted(quote);

        // The attempts above have already skipped leading spaces. A dot is part of a word, so 2.5
        // is read in one piece.
        const auto length = std::find_if_not(rest_.begin(), rest_.end(), isNamePart) - rest_.begin();
        const QString word = rest_.left(length).toString();
        rest_ = rest_.mid(length);
        if (word.isEmpty())
            fail();
        // Tried before names, so a word that parses as a number is never looked up.
        if (const auto number = Decimal::parse(word))
            return Expression::of(*number);
        if (word == "true" || word == "false")
            return Expression::of(word == "true");
        return take(u"(") ? call(word) : names_.find(word);
    }

    // Expects the opening sign to be consumed already, and takes the closing one itself.
    Expression before(QStringView sign)
    {
        const Deeper deeper(*this);
        Expression inner = binary(1);
        expect(sign);
        return inner;
    }

    // There is no escaping: the text runs to the next quote of the same kind, so one that contains
    // ' has to stand in ".
    Expression quoted(QStringView quote)
    {
        const qsizetype end = rest_.indexOf(quote);
        if (end < 0)
            fail();
        const QString text = rest_.left(end).toString();
        rest_ = rest_.mid(end + 1);
        return Expression::of(text);
    }

    Expression call(const QString& function)
    {
        if (function == "if") {
            // Separate statements fix the order of reading; as arguments of a single call they
            // could be parsed in any order.
            const Expression condition = before(u",");
            const Expression yes = before(u",");
            return choice(condition, yes, before(u")"));
        }
        // count() without an argument counts all rows, as if its condition were true.
        const Expression argument = function == "count" && take(u")") ? Expression::of(true) : before(u")");
        // The rows run over are those of the source that the argument reads, or the innermost if
        // it reads none.
        const int source = argument.source.value_or(names_.innermostSource());
        if (function == "sum")
            return sumOf(argument, source);
        // Counting is a sum of ones: if the condition holds in 2 of 3 rows, 1 + 0 + 1 gives 2.
        if (function == "count")
            return sumOf(choice(argument, Expression::of(1), Expression::of(0)), source);
        if (function == "last")
            return lastOf(argument, source);
        if (function == "abs")
            return mapped(argument, [](const Value& value) { return Value(value.toNumber().abs()); });
        throw Refusal(QString("neznámá funkce \"%1\"").arg(function));
    }

    const QString& text_;
    QStringView rest_;
    const Names& names_;
    int depth_ = 0;
};

Expression placeholder(const QString& text, const Names& names)
{
    const qsizetype colon = text.lastIndexOf(u':');
    // A quote after the last colon means that the colon stands inside a quoted text, as in if(a,
    // 'x: y', b), and starts no format.
    if (colon < 0 || text.indexOf(u'\'', colon) >= 0)
        return parseExpression(text, names);

    Expression result = parseExpression(text.left(colon), names);
    const auto format = Format::parse(text.mid(colon + 1), names.accountDigits());
    if (!format)
        throw Refusal(QString("neznámý formát \"%1\"").arg(text.mid(colon + 1)));
    result.format = *format;
    return result;
}

Expression joined(std::vector<Expression> pieces)
{
    const bool constant = std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.constant; });
    const auto join = [pieces = std::move(pieces)](const Scope& scope) {
        QString text;
        // Fixed strings go in as they are; other pieces pass through text(), which gives them
        // their printed form.
        for (const Expression& piece : pieces)
            text += (piece.constant || piece.literal) && piece(scope).is<QString>() ? piece(scope).toString()
                                                                                    : piece.text(scope);
        return Value(text);
    };
    return {join, constant};
}

} // namespace

Expression Expression::of(Value value)
{
    // Read before the value is moved away below.
    const bool literal = value.is<QString>();
    Expression expression{[value = std::move(value)](const Scope&) { return value; }, true};
    expression.literal = literal;
    return expression;
}

Expression sumOf(Expression term, int source)
{
    // The copied scope lets the cursor run over the rows without moving the caller's. An empty
    // range leaves the sum at its start.
    term.evaluate = [inner = term.evaluate, source](Scope scope) {
        Decimal sum;
        Cursor& cursor = scope.cursors[source];
        for (cursor.at = cursor.from; cursor.hasRow(); ++cursor.at)
            sum += inner(scope).toNumber();
        return Value(sum);
    };
    // Even a constant term depends on the rows: sum(2) is 6 over three of them.
    term.constant = false;
    return term;
}

Expression choice(Expression condition, Expression yes, Expression no)
{
    // Only the chosen branch is evaluated. The format comes from the first branch, and the larger
    // number of decimals applies to both.
    Expression result{[=](const Scope& scope) { return condition.holds(scope) ? yes(scope) : no(scope); },
                      condition.constant && yes.constant && no.constant,
                      condition.source ? condition.source : yes.source, std::max(yes.decimals, no.decimals),
                      yes.format};
    result.literal = yes.literal && no.literal;
    return result;
}

Expression parseExpression(const QString& text, const Names& names)
{
    return Parser(text, names).whole();
}

Expression parseText(const QString& text, const Names& names)
{
    std::vector<Expression> pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype open = text.indexOf(u'{', at);
        // Also true when no brace is left, where open is -1 and the remainder becomes the last
        // piece.
        if (open != at) {
            pieces.push_back(Expression::of(text.mid(at, open < 0 ? -1 : open - at)));
            at = open < 0 ? text.size() : open;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', open);
        if (close < 0)
            throw Refusal(QString("v textu \"%1\" chybí \"}\"").arg(text));
        pieces.push_back(placeholder(text.mid(open + 1, close - open - 1), names));
        at = close + 1;
    }
    // A lone placeholder is returned as it is and keeps its type, format and source, whereas
    // joining always makes a text. An empty text has no pieces and joins to a constant empty one.
    return pieces.size() == 1 ? pieces.front() : joined(std::move(pieces));
}

} // namespace obrix::report
