#include "masterdata/forms/ftp_connection.h"

namespace obrix::masterdata {

std::optional<platform::FtpConnection> connectOrTell(Books& books, const platform::FtpLogin& login)
{
    try {
        return platform::FtpConnection::connect(login);
    } catch (const Refusal& refusal) {
        books.zq.clearWait();
        books.zq.show(refusal);
        return std::nullopt;
    }
}

} // namespace obrix::masterdata
