/*
 * Turns names into expressions that read a value from a Scope when they are evaluated. A dataset
 * has one position throughout: in sourceNames_, in sources_ and among the cursors of a Scope, with
 * the main rows at 0. The stack listed_ holds the positions of the lists being read, so what a
 * plain name finds depends on the enter and leave calls around it.
 */
#include "framework/report/names.h"

#include "framework/values/errors.h"

namespace obrix::report {

Names::Names(const Document* document) : acceptsAll_(!document), sourceNames_{"rows"}
{
    sources_.push_back(std::make_shared<Dataset>(document ? document->rows : Dataset()));
    if (document) {
        for (const auto& [name, rows] : document->tables) {
            sourceNames_ << name.toLower();
            sources_.push_back(std::make_shared<Dataset>(rows));
        }
        // The document's values go in before the defaults below, since the first value under a
        // name stays. A document with its own "period" keeps it; otherwise the name gives an empty
        // text.
        for (const auto& [name, value] : document->values)
            provide(name, Expression::of(value));
    }
    for (const char* name : {"company", "company_id", "period", "footer", "printed"})
        provide(name, Expression::of(""));
    provide("account_digits", Expression::of(6));
    provide("page", {[](const Scope& scope) { return Value(scope.page); }});
    provide("pages", {[](const Scope& scope) { return Value(scope.pages); }});
    provide("copy", {[](const Scope& scope) { return Value(scope.copy); }});
}

Expression Names::find(const QString& name) const
{
    if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
        if (auto found = field(source(name.left(dot)), name.mid(dot + 1)))
            return found;
    } else {
        for (auto listed = listed_.rbegin(); listed != listed_.rend(); ++listed)
            if (auto found = field(*listed, name))
                return found;
        if (const auto value = values_.find(name.toLower()); value != values_.end())
            return value->second;
        if (auto found = field(0, name))
            return found;
    }
    if (acceptsAll_)
        return {[](const Scope&) { return Value(); }};
    throw Refusal(QString("neznámé pole \"%1\"").arg(name));
}

void Names::provide(const QString& name, Expression value)
{
    // Without a document nobody knows which values it would replace, so none may decide what is left unread.
    value.constant = value.constant && !acceptsAll_;
    values_.emplace(name.toLower(), std::move(value));
}

int Names::source(const QString& name) const
{
    const auto position = static_cast<int>(sourceNames_.indexOf(name.toLower()));
    if (position < 0 && !acceptsAll_)
        throw Refusal(QString("neznámá tabulka \"%1\"").arg(name));
    // Without a document an unknown table falls back to position 0, the one dataset there is.
    return std::max(position, 0);
}

int Names::accountDigits() const
{
    // The constructor provides a default, so the lookup finds an entry. A value of 25 is cut to
    // 18.
    return std::clamp(values_.at("account_digits")(start()).to<int>(), 0, 18);
}

Scope Names::start() const
{
    Scope scope;
    for (const auto& rows : sources_)
        scope.cursors.push_back({.to = rows->size()});
    return scope;
}

Expression Names::field(int source, const QString& name) const
{
    const auto& rows = sources_[source];
    const int index = indexOf(rows->fields(), name);
    if (index < 0)
        return {};
    // The reader shares ownership of the rows, so it stays usable after this object is gone. A
    // cursor without a row yields the field's blank value.
    const auto read = [rows, source, index](const Scope& scope) {
        const Cursor& cursor = scope.cursors[source];
        return cursor.hasRow() ? rows->at(cursor.row(), index) : rows->fields()[index].blank();
    };
    return {.evaluate = read, .source = source, .decimals = rows->fields()[index].decimals};
}

} // namespace obrix::report
