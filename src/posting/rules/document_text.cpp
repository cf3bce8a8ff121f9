/*
 * Builds the short text of a document, with a pattern chosen by how its type begins or reads.
 */
#include "posting/rules/document_text.h"

namespace obrix::posting {

QString poznden(const QString& type, const QString& kind, qint64 number, qint64 item)
{
    if (type.startsWith('P'))
        return type + "-" + kind + "-" + QString::number(number) + (item != 0 ? "/" + QString::number(item) : "");
    // The number holds two parts: 3012 gives 3/12, and 3000 gives 3/0.
    if (type.startsWith('B'))
        return type + "-" + kind + "-" + QString::number(number / 1000) + "/" + QString::number(number % 1000);
    if (type == "ID" || type == "OD")
        return "OD-" + kind + "-" + QString::number(number);
    return type + "-" + kind + "-" + QString::number(number);
}

} // namespace obrix::posting
