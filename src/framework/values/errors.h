#pragma once

#include <QString>
#include <source_location>
#include <stdexcept>

namespace obrix::inline values {

/// Something went wrong that the user did not cause: a damaged file, a full disk, an overflow. It rolls the action
/// back, is logged and reaches the error form.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, std::source_location where = std::source_location::current());
    /// `detail` is for the error log alone: a library's own words, which are not the user's language.
    Error(const QString& text, QString detail, std::source_location where = std::source_location::current());

    QString text() const { return QString::fromUtf8(what()); }
    const QString& detail() const { return detail_; }
    const std::source_location& where() const { return where_; }

private:
    QString detail_;
    std::source_location where_;
};

/// A file could not be read or written. The text names the file.
class FileError : public Error {
public:
    FileError(const QString& path, const QString& reason, std::source_location where = std::source_location::current());
    FileError(const QString& path, const QString& reason, QString detail,
              std::source_location where = std::source_location::current());

    const QString& path() const { return path_; }

private:
    QString path_;
};

/// The text of a failure as the error log keeps it: with the detail of an Error in brackets behind it.
QString loggedText(const std::exception& failure);

/// A rule declines to act, and its text tells the user why. Whoever started the action (a button, a box, a menu
/// command) shows it, and the form stays as it was.
class Refusal : public std::runtime_error {
public:
    enum class Style {
        Information, ///< a box with the information icon; the text is translated and "#" breaks the line
        Stop,        ///< a box with the stop icon and the text as it stands
        Warning,     ///< a box with the warning icon and the text as it stands
        Passing,     ///< a notice that needs no answer
        Silent,      ///< the user knows already
    };

    explicit Refusal(const QString& text, Style style = Style::Information, QString title = {});

    QString text() const { return QString::fromUtf8(what()); }
    Style style() const { return style_; }
    /// Empty for the program's usual caption.
    const QString& title() const { return title_; }

private:
    Style style_;
    QString title_;
};

/// The Czech text of an operating system's error number (errno), for the reason of a FileError: the users never see
/// the system's own English texts.
QString systemReason(int error);

/// Asserts an invariant, in release builds too: throws an Error, so that the action is rolled back.
void ensure(bool holds, const char* invariant, std::source_location where = std::source_location::current());

} // namespace obrix::inline values
