#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <stdexcept>

// The electronic signature of a finished PDF: one incremental update after its last byte, with an invisible signature
// field on the first page and a detached CMS signature (SHA-256) over everything but the signature's own value. The
// file is read only as far as the update needs: its cross-reference table, trailer, catalogue and first page.
namespace obrix::formats {

/// Who signs, with what and why.
struct PdfSigner {
    /// A PKCS #12 file with the private key, its certificate and the chain.
    QByteArray certificate;
    QString password;
    /// 0 an ordinary signature; 1 to 3 a certifying one that allows no change, filling forms, or annotating too.
    int permissions = 0;
    QString name, contact, location, reason;
    /// The signing time written into the signature.
    QDateTime time;
};

/// Why nothing was signed.
class SigningError : public std::runtime_error {
public:
    enum class Reason {
        Certificate, ///< not a PKCS #12 file, damaged, or without a key that fits its certificate
        Password,    ///< the file's integrity check fails with this password
        Document,    ///< a PDF whose structure this signer does not know
    };
    SigningError(Reason reason, const char* detail) : std::runtime_error(detail), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

/// The signed file: `pdf`, byte for byte, followed by the update. Throws SigningError.
QByteArray signPdf(const QByteArray& pdf, const PdfSigner& signer);

} // namespace obrix::formats
