#pragma once

#include <QString>

namespace obrix::inline data {

/// What the error form shows.
struct ErrorReport {
    int number = 0;
    QString message;
    /// Where it happened.
    QString program;
    /// For the log alone, behind the message: a library's own words.
    QString detail;
};

/// How code below the user interface reaches the person at the station.
class Interaction {
public:
    enum class Icon { Information, Warning, Stop, None };

    virtual ~Interaction() = default;

    /// Both show their texts as they stand.
    virtual void tell(const QString& title, const QString& text, Icon icon) = 0;
    virtual bool ask(const QString& title, const QString& text, bool defaultYes) = 0;
    /// A notice that needs no answer and stays until the next one or the next key. An empty text clears it.
    virtual void notice(const QString& text) = 0;
    /// A notice that holds the work for `milliseconds`, or until the next key or click, and then goes, so that it is
    /// read even where a window follows at once. Where nothing can wait it is a plain notice.
    virtual void hold(const QString& text, int /*milliseconds*/) { notice(text); }
    /// The line of the main window's status bar, beside any notice; it stays until the next one, and an empty text
    /// clears it. Without a main window it is not shown.
    virtual void status(const QString& text) = 0;
    /// True to go on, false to end the program.
    virtual bool showError(const ErrorReport& report) = 0;
    /// The text in the language of the interface.
    virtual QString translate(const QString& text) const = 0;
};

} // namespace obrix::inline data
