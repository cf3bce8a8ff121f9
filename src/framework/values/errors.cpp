#include "framework/values/errors.h"

namespace obrix::inline values {

Error::Error(const QString& text, std::source_location where) : std::runtime_error(text.toStdString()), where_(where) {}

FileError::FileError(const QString& path, const QString& reason, std::source_location where)
    : Error("Soubor " + path + ": " + reason, where), path_(path)
{}

Refusal::Refusal(const QString& text, Style style, QString title)
    : std::runtime_error(text.toStdString()), style_(style), title_(std::move(title))
{}

void ensure(bool holds, const char* invariant, std::source_location where)
{
    if (!holds)
        throw Error(QString("Vnitřní chyba programu: ") + invariant, where);
}

} // namespace obrix::inline values
