#pragma once

#include "framework/data/books.h"
#include "framework/platform/ftp.h"

namespace obrix::masterdata {

/// A connection that tells in the status bar how it began and that it ends.
class FtpSession : public platform::FtpConnection {
public:
    FtpSession(platform::FtpConnection connection, Interaction& interaction);
    FtpSession(FtpSession&& other) noexcept;
    FtpSession& operator=(FtpSession&&) = delete;
    ~FtpSession();

private:
    Interaction* interaction_;
};

/// Connects, and when the server is not reached shows why, after clearing any wait message: then there is no value.
/// The status bar follows the connection; wait messages of the caller stay as they are.
std::optional<FtpSession> connectOrTell(Books& books, const platform::FtpLogin& login);

/// Has a sending connection keep its note of what it leaves on the server for a while in the folder that every sender
/// of the installation uses, so that whatever a stopped one left there is taken away by the next, from any station.
void noteWhatItLeaves(Books& books, platform::FtpConnection& ftp);

} // namespace obrix::masterdata
