#pragma once

#include <QByteArray>
#include <QString>

// Signing certificates made at test time, and the outside judge of signed PDF files.
namespace obrix::test {

struct CertificateFile {
    QString commonName = "Eva Účetní";
    QString password = "tajné";
    /// Protected by the old ciphers (RC2 and 3DES with SHA-1) that older tools still write.
    bool legacy = false;
    /// Holds the certificate but not its private key.
    bool withoutKey = false;
};

/// A PFX file with a new self-signed certificate, as bytes.
QByteArray makePfx(const CertificateFile& file = {});

/// What poppler's `pdfsig -nocert` says about a file, whatever its exit code.
QString pdfsig(const QString& path);

} // namespace obrix::test
