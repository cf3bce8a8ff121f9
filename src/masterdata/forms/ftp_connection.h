#pragma once

#include "framework/data/books.h"
#include "framework/platform/ftp.h"

namespace obrix::masterdata {

/// Connects, and when the server is not reached shows why, after clearing any wait message: then there is no value.
std::optional<platform::FtpConnection> connectOrTell(Books& books, const platform::FtpLogin& login);

} // namespace obrix::masterdata
