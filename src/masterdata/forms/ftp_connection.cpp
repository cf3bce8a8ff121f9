/*
 * Opens an FTP connection and reports its course in the status bar, turning a Refusal into a
 * message and an empty result. FtpSession announces success when it is built and the end when it
 * is destroyed, so the caller only has to keep it for as long as it needs the connection.
 */
#include "masterdata/forms/ftp_connection.h"

namespace obrix::masterdata {

FtpSession::FtpSession(platform::FtpConnection connection, Interaction& interaction)
    : platform::FtpConnection(std::move(connection)), interaction_(&interaction)
{
    interaction_->status("Spojení s FTP serverem bylo úspěšně provedeno ... ");
}

// The source loses its interaction, so its destructor stays silent and the end is announced once,
// by the session that took over.
FtpSession::FtpSession(FtpSession&& other) noexcept
    : platform::FtpConnection(std::move(other)), interaction_(std::exchange(other.interaction_, nullptr))
{}

FtpSession::~FtpSession()
{
    if (!interaction_)
        return;
    interaction_->status("Ukončení spojení s FTP serverem ... ");
    interaction_->status({});
}

std::optional<FtpSession> connectOrTell(Books& books, const platform::FtpLogin& login)
{
    Interaction& interaction = books.station.interaction;
    // A login that lacks a part is refused before anything is tried.
    const bool complete =
        !login.server.trimmed().isEmpty() && !login.user.trimmed().isEmpty() && !login.password.trimmed().isEmpty();
    if (complete) {
        // Shown always, though this program never dials.
        interaction.status("Navazuji spojení modemem ... ");
        interaction.status("Navazuji spojení s FTP serverem ... ");
    }
    try {
        // Built in place inside the optional. Only a Refusal is caught below; other exceptions
        // reach the caller.
        return std::optional<FtpSession>(std::in_place, platform::FtpConnection::connect(login), interaction);
    } catch (const Refusal& refusal) {
        // An incomplete login has put nothing in the status bar, so there is nothing to report or
        // clear there.
        if (complete)
            interaction.status("Spojení s FTP serverem se nepodařilo provést ... ");
        books.zq.clearWait();
        books.zq.show(refusal);
        if (complete)
            interaction.status({});
        return std::nullopt;
    }
}

void noteWhatItLeaves(Books& books, platform::FtpConnection& ftp)
{
    ftp.noteWhatItLeavesIn(books.station.path("ftp_zbytky"));
}

} // namespace obrix::masterdata
