/*
 * Seals short texts with a key kept in a file of the folder, and opens them again. Sealing draws
 * the key if its file does not exist, then reads it back from disk; opening only reads it. Both go
 * through one cipher routine and share the layout nonce, tag, encrypted text, wrapped in Base64. A
 * separate function gives the MD5 digest of a text.
 */
#include "framework/formats/secrets.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"

#include <QCryptographicHash>
#include <QTemporaryFile>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace obrix::formats {
namespace {

// These sizes fix the layout of stored secrets as well as the cipher's parameters: changing one
// makes existing sealed texts or key files unreadable.
constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

uchar* bytesOf(QByteArray& bytes)
{
    // The non-const data() detaches a shared array first, so writing through this pointer leaves
    // other copies of the array unchanged.
    return reinterpret_cast<uchar*>(bytes.data());
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    ensure(RAND_bytes(bytesOf(bytes), size) == 1, "the system gives random bytes");
    return bytes;
}

QString keyPath(const QString& folder)
{
    return resolvePath(folder, keyFileName.toString());
}

/// Empty when the file is missing or holds no key.
QByteArray readKey(const QString& folder)
{
    QFile file(keyPath(folder));
    // fromHex() skips characters that are not hexadecimal, such as the final line break, so the 64
    // digits that drawKey() writes give 32 bytes.
    const QByteArray key = file.open(QIODevice::ReadOnly) ? QByteArray::fromHex(file.read(1024)) : QByteArray();
    return key.size() == keySize ? key : QByteArray();
}

/// The rename never replaces a file, so of two stations that draw a key at once both end with the same.
void drawKey(const QString& folder)
{
    QTemporaryFile file(keyPath(folder) + ".XXXXXX");
    const QByteArray text = randomBytes(keySize).toHex() + '\n';
    // Whoever can enter the company folder works with its secrets, under whatever system account.
    constexpr auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // The key gets its final name only once it is written, flushed and readable by others. If a
    // step fails, the temporary file is still removed on leaving; sealSecret() notices a failure
    // by reading the key afterwards.
    if (file.open() && file.write(text) == text.size() && file.flush() && file.setPermissions(permissions) &&
        file.rename(keyPath(folder)))
        file.setAutoRemove(false);
}

/// Works on `text` in place. Encrypting fills `tag`, decrypting checks it.
bool runCipher(bool encrypt, QByteArray key, QByteArray nonce, QByteArray& text, QByteArray& tag)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owner.get();
    int size = 0;
    // The order matters: decrypting must set the expected tag before the final call, which
    // compares it, while encrypting can fetch the tag only after that call. GCM keeps the length,
    // so the text can be overwritten in place. After a failed decryption `text` holds unverified
    // bytes and must be discarded.
    return cipher &&
           EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, bytesOf(key), bytesOf(nonce), encrypt) == 1 &&
           EVP_CipherUpdate(cipher, bytesOf(text), &size, bytesOf(text), static_cast<int>(text.size())) == 1 &&
           (encrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1) &&
           EVP_CipherFinal_ex(cipher, bytesOf(text) + size, &size) == 1 &&
           (!encrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) == 1);
}

} // namespace

QString sealSecret(const QString& folder, const QString& secret)
{
    if (secret.isEmpty())
        return {};
    if (!QFile::exists(keyPath(folder)))
        drawKey(folder);
    // The key is read from the file even when just drawn, since another station's key may have got
    // there first.
    const QByteArray key = readKey(folder);
    if (key.isEmpty())
        throw FileError(keyPath(folder), "klíč nelze vytvořit nebo přečíst.");

    // Each call needs a new nonce, because GCM must not use one twice with the same key. The same
    // secret therefore seals to a different text each time.
    const QByteArray nonce = randomBytes(nonceSize);
    QByteArray text = secret.toUtf8();
    QByteArray tag(tagSize, '\0');
    ensure(runCipher(true, key, nonce, text, tag), "a secret can be encrypted");
    // A secret of 5 bytes gives 12 + 16 + 5 = 33 bytes, thus 44 characters.
    return QString::fromLatin1((nonce + tag + text).toBase64());
}

QString openSecret(const QString& folder, const QString& sealed)
{
    const QByteArray key = readKey(folder);
    const QByteArray bytes = QByteArray::fromBase64(sealed.toLatin1());
    QByteArray tag = bytes.mid(nonceSize, tagSize);
    QByteArray text = bytes.mid(nonceSize + tagSize);
    // The test for an empty text must come before first(): mid() past the end just gives an empty
    // array, but first() needs 12 bytes to be there. A text that is not empty proves at least 29.
    if (key.isEmpty() || text.isEmpty() || !runCipher(false, key, bytes.first(nonceSize), text, tag))
        return {};
    return QString::fromUtf8(text);
}

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(encode(text), QCryptographicHash::Md5).toHex());
}

} // namespace obrix::formats
