/*
 * Shows the messages of a command and deals with its failures. Boxes and questions go through
 * user(), which insists that no transaction is open, while passing notices do not wait for an
 * answer and go straight to the interaction. attempt sorts what an action throws: a Refusal goes
 * to show, another exception through reportOf to showError. The user's answer there ends up in
 * station.ended, the flag by which attempt and leaveIfEnded stop further work.
 */
#include "framework/data/zq.h"

#include "framework/data/logs.h"

#include <QFileInfo>
#include <cxxabi.h>
#include <memory>

namespace obrix::inline data {

namespace {

/// A reader or writer that waits for a person blocks every other station.
Interaction& user(const Station& station)
{
    ensure(station.store.isIdle(), "no transaction is open while the user is waited for");
    return station.interaction;
}

QString boxText(const Station& station, const QString& text)
{
    // Translated before the "#" is replaced, so the translation is looked up by the text as the
    // source has it.
    return station.interaction.translate(text).replace('#', '\n');
}

/// The kind of a failure that carries no place, as the source names it: "std::bad_alloc" rather than "St9bad_alloc".
QString kindOf(const std::exception& exception)
{
    const char* mangled = typeid(exception).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free and not
    // with delete.
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    // A name that cannot be demangled is reported in its raw form.
    return QString::fromUtf8(status == 0 && readable ? readable.get() : mangled);
}

} // namespace

ErrorReport reportOf(const std::exception& exception)
{
    // Only an Error carries a place and a detail. For any other exception the name of its type
    // takes the place's position in the report.
    const auto* error = dynamic_cast<const Error*>(&exception);
    if (!error)
        return {ErrorNumber::unexpected, exception.what(), kindOf(exception)};
    return {dynamic_cast<const FileError*>(error) ? ErrorNumber::file : ErrorNumber::program, error->text(),
            QFileInfo(error->where().file_name()).fileName() + "  řádek: " + QString::number(error->where().line()),
            error->detail()};
}

AnyTable Zq::use(const QString& name, Access access) const
{
    return station.store.table(station.searchFolders(), name, access);
}

void Zq::oznam(const QString& text) const
{
    show(Refusal(text));
}

bool Zq::jistota(const QString& text, bool defaultYes) const
{
    return user(station).ask(fmtext, boxText(station, text), defaultYes);
}

void Zq::zqwait(const QString& czech, const QString& german, const QString& english) const
{
    const auto notice = [&](const QString& text, const QString& usual) {
        // Texts given here are shown untranslated, so a caller passes one for each language it
        // wants to replace.
        station.interaction.notice(text.isEmpty() ? usual : text);
    };
    if (station.txjazyk == 1)
        notice(german, "Warten Sie, bitte");
    else if (station.txjazyk == 2)
        notice(english, "Wait please");
    else
        notice(czech, "Moment, prosím...");
}

void Zq::show(const Refusal& refusal) const
{
    // A refusal without a title of its own appears under the title of this command's boxes.
    const QString title = refusal.title().isEmpty() ? fmtext : refusal.title();
    // Only the Information style is translated and has its "#" turned into line breaks. Passing
    // and Silent do not call user() and so may also come while a transaction is open.
    switch (refusal.style()) {
    case Refusal::Style::Information:
        return user(station).tell(title, boxText(station, refusal.text()), Interaction::Icon::Information);
    case Refusal::Style::Stop:
        return user(station).tell(title, refusal.text(), Interaction::Icon::Stop);
    case Refusal::Style::Warning:
        return user(station).tell(title, refusal.text(), Interaction::Icon::Warning);
    case Refusal::Style::Passing:
        return station.interaction.notice(refusal.text());
    case Refusal::Style::Silent:
        return;
    }
}

void Zq::show(const Error& error) const
{
    // The notice of work going on is removed first, or it would stay behind the error form.
    clearWait();
    showError(reportOf(error));
}

void Zq::chyba(const QString& text, const QString& program) const
{
    logError(station, {0, text, program});
}

bool Zq::attempt(const std::function<void()>& action) const
{
    // Once the user has ended the program, the action is not even started.
    if (station.ended)
        return false;
    // Here exceptions pass through to whoever opened the transaction, and no box is shown while it
    // is open.
    if (!station.store.isIdle()) {
        // A failure must reach the running transaction, which would otherwise commit the half that was done.
        action();
        return true;
    }
    try {
        action();
        // An inner attempt may have set the flag without throwing, so an action that returns
        // normally can still count as not finished.
        return !station.ended;
    } catch (const ProgramEnd&) {
    } catch (const Refusal& refusal) {
        clearWait();
        show(refusal);
    } catch (const std::exception& exception) {
        clearWait();
        showError(reportOf(exception));
    }
    // Each of the caught exceptions leads here. ProgramEnd shows nothing, as the user has already
    // chosen to leave.
    return false;
}

void Zq::leaveIfEnded() const
{
    if (station.ended)
        throw ProgramEnd();
}

void Zq::showError(const ErrorReport& report) const
{
    // Logged before the form opens, so the entry exists even if the program does not survive the
    // wait. The answer is logged separately afterwards.
    logError(station, report);
    const bool goesOn = station.interaction.showError(report);
    logErrorAnswer(station, goesOn);
    station.ended = !goesOn;
}

void oznam(const Station& station, const QString& text)
{
    // Uses the station's title, since there is no Zq with an fmtext of its own here.
    user(station).tell(station.msgcap, text, Interaction::Icon::Information);
}

bool jistota(const Station& station, const QString& text, bool defaultYes)
{
    return user(station).ask(station.msgcap, text, defaultYes);
}

} // namespace obrix::inline data
