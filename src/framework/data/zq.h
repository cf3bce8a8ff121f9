#pragma once

#include "framework/data/logical_locks.h"
#include "framework/data/station.h"
#include "framework/values/errors.h"

namespace obrix::inline data {

/// Unwinds the running command after the user chose to end the program, or when the application quits under a form. It
/// is no std::exception, so that no handler of failures takes it by accident; Zq::attempt ends the command with it.
struct ProgramEnd {};

/// The framework object of one command: opens tables, takes logical locks, talks to the user and deals with failure.
/// No box may be shown while a transaction is open; each of them asserts that.
class Zq {
public:
    explicit Zq(Station& station) : station(station) {}
    Zq(const Zq&) = delete;

    /// A table outside the dictionary, found in the start folder or along the search path. It opens at its first use
    /// and closes with its last copy.
    AnyTable use(const QString& name, Access access = Access::Shared) const;
    template <class Row>
    Table<Row> use(const QString& name, Access access = Access::Shared) const
    {
        return Table<Row>(use(name, access));
    }
    /// A table of just that folder.
    template <class Row>
    Table<Row> use(const QString& folder, const QString& name, Access access = Access::Shared) const
    {
        return Table<Row>(station.store.table({station.path(folder)}, name, access));
    }

    /// Takes the logical locks of the tables, in that order. When one is held elsewhere it keeps none and throws a
    /// Refusal that names the holder. A lock older than 300 seconds is taken over.
    LogicalLocks z_flock(const std::vector<AnyTable>& tables) { return {station, logicalLocks_, tables}; }

    /// An information box. The text is translated, and "#" breaks the line.
    void oznam(const QString& text) const;
    /// A yes/no question, its text treated likewise.
    bool jistota(const QString& text, bool defaultYes = false) const;
    /// A passing notice that work is going on, in the interface language.
    void zqwait(const QString& czech = {}, const QString& german = {}, const QString& english = {}) const;
    void clearWait() const { station.interaction.notice({}); }
    /// Shows a refusal in its style, for a caller that goes on afterwards.
    void show(const Refusal& refusal) const;
    /// Logs an error and shows it in the error form, for a caller that goes on afterwards; the user's choice to end
    /// the program there sets `station.ended`.
    void show(const Error& error) const;
    /// Writes a notable happening into the error log.
    void chyba(const QString& text, const QString& program = {}) const;

    /// Runs an action and tells whether it got to its end. A Refusal is shown; any other exception is logged and shown
    /// in the error form.
    ///
    /// When the user ends the program there, `station.ended` is set and no further action is run. Since no exception
    /// may cross an event loop, the forms unwind one by one: a form closes when it finds the flag set after an attempt,
    /// and calls leaveIfEnded() once its loop has returned, which ends the attempt that opened it.
    bool attempt(const std::function<void()>& action) const;
    /// Throws ProgramEnd when `station.ended` is set.
    void leaveIfEnded() const;

    Station& station;
    /// The title of the framework's boxes and forms.
    QString fmtext = station.msgcap;
    /// The field and the value of the last search.
    QString hlpole, hlhodnota;
    /// Whether the last search of a column found a row; a cancelled one leaves it as it was.
    bool hledani_nasel = false;
    /// How a search of a column matches a text: from its start rather than anywhere in it, and with the Czech accents
    /// taken off both sides.
    bool hledej_dle_pocatku = false, hledani_bez_diakritiky = false;
    /// How that search tells that it found nothing: not at all, or in a box rather than in passing.
    bool vypni_hlaseni_hledani = false, messagebox_hledani = false;

private:
    void showError(const ErrorReport& report) const;

    LogicalLocks::Register logicalLocks_;
};

/// An information box with the text as it stands.
void oznam(const Station& station, const QString& text);
/// A yes/no question with the text as it stands.
bool jistota(const Station& station, const QString& text, bool defaultYes = false);

} // namespace obrix::inline data
