/*
 * Makes a self-signed certificate in memory with OpenSSL, packs it as PKCS #12 bytes, and asks
 * pdfsig about a finished PDF file. The key is made once and shared, while each call builds its
 * own certificate around it. Failed steps that are checked end as an Error that names what could
 * not be made.
 */
#include "support/core/certificate.h"

#include "framework/values/errors.h"

#include <QProcess>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace obrix::test {
namespace {

/// One key serves every file of a test program, since making one takes a while.
EVP_PKEY* sharedKey()
{
    static EVP_PKEY* const key = EVP_RSA_gen(2048);
    return key;
}

void check(bool done, const char* what)
{
    if (!done)
        throw Error(QString("OpenSSL failed: ") + what);
}

} // namespace

QByteArray makePfx(const CertificateFile& file)
{
    // Loading any provider by hand stops OpenSSL 3 from loading the default one by itself, so both
    // are named. RC2 comes only from the legacy one.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    EVP_PKEY* key = sharedKey();
    check(key != nullptr, "a key");
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago, so that a signature made at once falls within the validity.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600L * 24 * 365 * 30);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const QByteArray common = file.commonName.toUtf8();
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common.data()),
                                     -1, -1, 0) == 1,
          "a name");
    // Issuer equal to subject makes it self-signed. The signature covers all fields, so they are
    // set before signing.
    X509_set_issuer_name(certificate.get(), name);
    check(X509_sign(certificate.get(), key, EVP_sha256()) > 0, "a certificate");

    const QByteArray password = file.password.toUtf8();
    // Zero leaves the choice of cipher to PKCS12_create.
    const int keyCipher = file.legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0;
    const int certificateCipher = file.legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : 0;
    const std::unique_ptr<PKCS12, decltype(&PKCS12_free)> pkcs12(
        PKCS12_create(password.constData(), "podpis", file.withoutKey ? nullptr : key, certificate.get(), nullptr,
                      keyCipher, certificateCipher, 0, 0, 0),
        PKCS12_free);
    check(pkcs12 != nullptr, "a PKCS #12 file");
    unsigned char* bytes = nullptr;
    // Given a null pointer, OpenSSL allocates the buffer itself. The QByteArray copies it, so it
    // is freed here.
    const int size = i2d_PKCS12(pkcs12.get(), &bytes);
    check(size > 0, "the file's bytes");
    QByteArray pfx(reinterpret_cast<const char*>(bytes), size);
    OPENSSL_free(bytes);
    return pfx;
}

QString pdfsig(const QString& path)
{
    QProcess process;
    process.start("pdfsig", {"-nocert", path});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        throw Error("pdfsig failed: " + process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace obrix::test
