/*
 * Bank line numbers are worked out here from what is already stored: cvumax looks up the highest
 * number of the statement in its year and hands it to nextStatementLine, which adds one or throws
 * a Refusal once the statement is full. Nothing is reserved, so two calls made before an item is
 * stored give the same number.
 */
#include "posting/rules/numbering.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::posting {

namespace {

/// A line number is statement x 1000 + line in six digits, so statements end at 999.
constexpr int lastStatement = 999;

void requireStatement(int statement)
{
    if (statement < 0 || statement > lastStatement)
        throw Refusal(QString("Číslo výpisu %1 je příliš velké, výpisy lze číslovat nejvýše do %2.")
                          .arg(statement)
                          .arg(lastStatement));
}

int lastLineOf(int statement)
{
    // Statement 12 ends at 12999, but statement 0 at 998.
    return statement == 0 ? revaluationLine - 1 : statement * 1000 + 999;
}

} // namespace

int cvumax(Books& books, const QString& account, int statement, Period period)
{
    requireStatement(statement);
    const int beforeFirst = statement * 1000;
    const auto items =
        books.platby.where(Platby::Banpl == account && between(Platby::Cvupl, beforeFirst, lastLineOf(statement)) &&
                           between(Platby::Obdpl, Period(period.year(), 0), Period(period.year(), 99)));
    // A statement without items has no maximum; statement 12 then counts from 12000 and starts at
    // 12001.
    return nextStatementLine(statement, items.max(Platby::Cvupl).value_or(beforeFirst));
}

int nextStatementLine(int statement, int last)
{
    requireStatement(statement);
    if (const int lastLine = lastLineOf(statement); last >= lastLine)
        throw Refusal(
            QString("Výpis číslo %1 už má %2 řádků. Pokračujte dalším výpisem.").arg(statement).arg(lastLine % 1000));
    return last + 1;
}

QString statementLineText(qint64 line)
{
    return QString::number(line / 1000) + u'/' + zeroFilled(line % 1000, 3);
}

} // namespace obrix::posting
