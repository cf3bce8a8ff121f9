#pragma once

#include <QString>

namespace obrix::formats {

/// The file of a company folder that holds the key to its secrets. No backup or exchange pack takes it along.
inline constexpr QStringView keyFileName = u"obrix.key";

/// Encrypts and authenticates (AES-256-GCM) with the folder's key, which is drawn when there is none. The result is
/// Base64: 4/3 x (28 + the secret's bytes in UTF-8) characters. An empty secret stays empty.
QString sealSecret(const QString& folder, const QString& secret);
/// Empty when the key is missing or another one, or when the text was changed.
QString openSecret(const QString& folder, const QString& sealed);

/// The MD5 digest of a text in code page 1250, as 32 small hexadecimal digits.
QString md5(const QString& text);

} // namespace obrix::formats
