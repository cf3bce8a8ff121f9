/*
 * Texts travel as UTF-8 bytes inside std::runtime_error, so a reader has to decode what() with
 * fromUtf8, as loggedText does here. FileError puts the path in front of a reason, which
 * systemReason can supply from an errno value. ensure raises an Error for a broken invariant.
 */
#include "framework/values/errors.h"

#include <cerrno>

namespace obrix::inline values {

Error::Error(const QString& text, std::source_location where) : std::runtime_error(text.toStdString()), where_(where) {}

Error::Error(const QString& text, QString detail, std::source_location where)
    : std::runtime_error(text.toStdString()), detail_(std::move(detail)), where_(where)
{}

// The location is handed on explicitly: if Error's default argument were used here, it would
// record this constructor instead of the place that threw.
FileError::FileError(const QString& path, const QString& reason, std::source_location where)
    : Error("Soubor " + path + ": " + reason, where), path_(path)
{}

FileError::FileError(const QString& path, const QString& reason, QString detail, std::source_location where)
    : Error("Soubor " + path + ": " + reason, std::move(detail), where), path_(path)
{}

QString loggedText(const std::exception& failure)
{
    const QString text = QString::fromUtf8(failure.what());
    // The cast gives null for an exception that is not an Error, such as a Refusal, and then the
    // text stands alone.
    const auto* error = dynamic_cast<const Error*>(&failure);
    return error && !error->detail().isEmpty() ? text + " (" + error->detail() + ")" : text;
}

Refusal::Refusal(const QString& text, Style style, QString title)
    : std::runtime_error(text.toStdString()), style_(style), title_(std::move(title))
{}

QString systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return "Soubor neexistuje";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Není dost místa na disku";
    case EMFILE:
    case ENFILE:
        return "Otevřeno příliš mnoho souborů";
    case EEXIST:
        return "Soubor již existuje";
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
        return "Neplatná cesta nebo název souboru";
    case EACCES:
    case EPERM:
        return "Přístup odepřen";
    case EROFS:
        return "Disk je jen pro čtení";
    case EBUSY:
    case ETXTBSY:
        return "Soubor používá jiný program";
    case ENOLCK:
        return "Soubor nelze zamknout";
    // A failure that left errno at 0 gets the general text here, not "Systémová chyba 0" from the
    // default branch.
    case 0:
    case EIO:
        return "Chyba při čtení nebo zápisu";
    default:
        return "Systémová chyba " + QString::number(error);
    }
}

void ensure(bool holds, const char* invariant, std::source_location where)
{
    if (!holds)
        throw Error(QString("Vnitřní chyba programu: ") + invariant, where);
}

} // namespace obrix::inline values
