#pragma once

#include "framework/platform/ftp.h"

#include <QString>

// `FTP_PSW` of `DODN` is encrypted with the key file of the company's folder.
namespace obrix::inline data {

class Books;

/// Empty when the folder's key is lost. A password of older data, which stands in the clear, is taken as it is.
QString ftpPassword(Books& books);

/// Stores the password encrypted. Throws a Refusal when the field has no room for it.
void setFtpPassword(Books& books, const QString& password);

/// The FTP login of `DODN`: its server, user and the password in the clear, for the connection alone.
platform::FtpLogin ftpLogin(Books& books);

/// Encrypts a password that stands in the clear. To be called whenever the settings are saved.
void protectFtpPassword(Books& books);

} // namespace obrix::inline data
