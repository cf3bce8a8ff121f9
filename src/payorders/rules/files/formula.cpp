/*
 * Turns a formula text into a tree of constant nodes and computes a value from that tree on
 * demand. The parser descends through sum, product and factor, one method for each level of
 * precedence, and a null node stands for failure at each of them, until Formula::parse() returns
 * no value. Field names are checked while parsing, but types only while evaluating, when the
 * caller's function supplies the field values. One parsed formula can therefore be evaluated for
 * many payments.
 */
#include "payorders/rules/files/formula.h"

#include "framework/values/errors.h"

#include <stdexcept>

namespace obrix::payorders::files {

// The kind decides which members count: constant for Constant, field for Field, and operation with
// left and right for Operation. An Operation made by the parser has both operands, so evaluation
// follows them without a check.
struct Formula::Node {
    enum class Kind { Constant, Field, Operation } kind;
    Value constant;
    QString field;
    QChar operation;
    std::shared_ptr<const Node> left, right;
};

namespace {

using Node = Formula::Node;
using NodePtr = std::shared_ptr<const Node>;

// Serves one pass over one text. It keeps references to the text and the field list, so both must
// outlive it.
class Parser {
public:
    Parser(const QString& text, const QStringList& fields) : text_(text), fields_(fields) {}

    NodePtr whole()
    {
        NodePtr node = sum();
        skipBlanks();
        // The whole text has to be used up: "1 2" yields a node for 1 but stops before the 2, and
        // is refused.
        return node && at_ == text_.size() ? node : nullptr;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    static NodePtr operation(QChar sign, NodePtr left, NodePtr right)
    {
        // A missing operand, as in "1 +", makes the operation null too, which ends the loops in
        // sum() and product().
        if (!left || !right)
            return nullptr;
        return std::make_shared<Node>(Node{Node::Kind::Operation, {}, {}, sign, std::move(left), std::move(right)});
    }
    NodePtr sum()
    {
        NodePtr node = product();
        // The node so far becomes the left operand, so equal signs group from the left: 10 - 4 - 3
        // is (10 - 4) - 3 and gives 3.
        while (node) {
            if (take(u'+'))
                node = operation(u'+', node, product());
            else if (take(u'-'))
                node = operation(u'-', node, product());
            else
                break;
        }
        return node;
    }
    NodePtr product()
    {
        // Multiplication and division are finished here before sum() sees its next sign, so 2 + 3
        // * 4 gives 14.
        NodePtr node = factor();
        while (node) {
            if (take(u'*'))
                node = operation(u'*', node, factor());
            else if (take(u'/'))
                node = operation(u'/', node, factor());
            else
                break;
        }
        return node;
    }
    NodePtr factor()
    {
        skipBlanks();
        if (at_ >= text_.size())
            return nullptr;
        if (take(u'(')) {
            NodePtr inner = sum();
            return take(u')') ? inner : nullptr;
        }
        // A leading minus is stored as 0 minus the factor, so it needs a number: before a text or
        // a date it parses, and evaluation refuses it.
        if (take(u'-'))
            return operation(u'-', std::make_shared<Node>(Node{Node::Kind::Constant, Value(0)}), factor());
        const QChar first = text_[at_];
        if (first == u'"') {
            // The text runs to the next double quote with no escape, so it cannot contain one
            // itself. Blanks within it are kept.
            const auto end = text_.indexOf(u'"', at_ + 1);
            if (end < 0)
                return nullptr;
            const QString constant = text_.mid(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return std::make_shared<Node>(Node{Node::Kind::Constant, Value(constant)});
        }
        if (first.isDigit()) {
            const auto start = at_;
            while (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == u',' || text_[at_] == u'.'))
                ++at_;
            // A point and a comma both count as the decimal sign: 1.5 is parsed as 1,5.
            const auto number = Decimal::parse(QString(text_.mid(start, at_ - start)).replace(u'.', u','));
            return number ? std::make_shared<Node>(Node{Node::Kind::Constant, Value(*number)}) : nullptr;
        }
        if (first.isLetter() || first == u'_') {
            const auto start = at_;
            while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == u'_'))
                ++at_;
            // The caller's function receives the name in lower case, however the formula or the
            // field list spells it.
            const QString name = text_.mid(start, at_ - start).toLower();
            if (!fields_.contains(name, Qt::CaseInsensitive))
                return nullptr;
            return std::make_shared<Node>(Node{Node::Kind::Field, {}, name});
        }
        return nullptr;
    }

    const QString& text_;
    const QStringList& fields_;
    qsizetype at_ = 0;
};

[[noreturn]] void unfit()
{
    throw std::domain_error("formula");
}

Value apply(QChar sign, const Value& left, const Value& right)
{
    const bool numbers = left.is<Decimal>() && right.is<Decimal>();
    if (sign == u'+') {
        if (numbers)
            return left.toNumber() + right.toNumber();
        if (left.is<QString>() && right.is<QString>())
            return left.toString() + right.toString();
        // The date must stand on the left and the days must be whole; a number plus a date ends in
        // unfit().
        if (left.is<QDate>() && right.is<Decimal>() && !left.toDate().isNull() && right.toNumber().isWhole())
            return left.toDate().addDays(right.toNumber().toInteger());
        unfit();
    }
    if (sign == u'-' && left.is<QDate>() && right.is<Decimal>() && !left.toDate().isNull() &&
        right.toNumber().isWhole())
        return left.toDate().addDays(-right.toNumber().toInteger());
    // Past this line both operands are numbers. A date minus a date, for example, stops here.
    if (!numbers)
        unfit();
    if (sign == u'-')
        return left.toNumber() - right.toNumber();
    // Products are rounded to six decimals, the same figure that the division below is given.
    if (sign == u'*')
        return (left.toNumber() * right.toNumber()).round(6);
    if (right.toNumber().isZero())
        unfit();
    return divide(left.toNumber(), right.toNumber(), 6);
}

Value evaluated(const Node& node, const std::function<Value(const QString&)>& fieldValue)
{
    switch (node.kind) {
    case Node::Kind::Constant:
        return node.constant;
    case Node::Kind::Field:
        return fieldValue(node.field);
    case Node::Kind::Operation:
        break;
    }
    // An Error raised while an operation or its operands are worked out becomes the
    // std::domain_error that callers of evaluate() expect.
    try {
        return apply(node.operation, evaluated(*node.left, fieldValue), evaluated(*node.right, fieldValue));
    } catch (const Error&) {
        unfit();
    }
}

} // namespace

std::optional<Formula> Formula::parse(const QString& text, const QStringList& fields)
{
    NodePtr root = Parser(text, fields).whole();
    if (!root)
        return std::nullopt;
    return Formula(std::move(root));
}

Value Formula::evaluate(const std::function<Value(const QString&)>& fieldValue) const
{
    return evaluated(*root_, fieldValue);
}

} // namespace obrix::payorders::files
