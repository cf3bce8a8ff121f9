/*
 * Signs a PDF by appending an update, so the original bytes stay unchanged at the front. signPdf()
 * opens the key, parses the file's last state and collects new and changed objects in an Update,
 * which written() appends with its own cross-reference table and trailer. The signature depends on
 * the finished layout, so its place is first reserved with zeros; then the byte range is filled
 * in, everything around the gap is signed, and the value is put into the gap. Input that cannot be
 * parsed or extended ends in a SigningError.
 */
#include "framework/formats/pdf_signature.h"

#include <QTimeZone>
#include <map>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <vector>

namespace obrix::formats {
namespace {

using Reason = SigningError::Reason;

[[noreturn]] void unknownDocument(const char* detail)
{
    throw SigningError(Reason::Document, detail);
}

// --- Reading the file: just enough of PDF syntax to find and copy the dictionaries the update replaces.

constexpr int deepest = 64;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return isSpace(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

/// A piece of the file: one token, or a whole string, array or dictionary.
struct Span {
    qsizetype begin = 0, end = 0;
};

// Cuts PDF text into tokens and steps over nested structures as one piece, without interpreting
// them. It moves only forward, apart from value(), which looks ahead and may step back. It keeps a
// view, so the text must outlive it and whatever of() gives.
class Lexer {
public:
    Lexer(QByteArrayView text, qsizetype at) : text_(text), at_(at) {}

    qsizetype at() const { return at_; }
    bool atEnd()
    {
        skipSpace();
        return at_ >= text_.size();
    }
    QByteArrayView of(Span span) const { return text_.sliced(span.begin, span.end - span.begin); }

    /// The next token, or the whole of a string, array or dictionary that begins here.
    Span next(int depth = 0)
    {
        // Bounds the recursion through closeWith(), and so the use of the stack.
        if (depth > deepest)
            unknownDocument("nesting too deep");
        skipSpace();
        const qsizetype begin = at_;
        if (at_ >= text_.size())
            unknownDocument("unexpected end");
        const char c = text_[at_];
        if (c == '(') {
            skipString();
        } else if (c == '<' && peek(1) == '<') {
            at_ += 2;
            closeWith(">>", depth);
        } else if (c == '<') {
            const qsizetype close = text_.indexOf('>', at_);
            if (close < 0)
                unknownDocument("open hexadecimal string");
            at_ = close + 1;
        } else if (c == '[') {
            ++at_;
            closeWith("]", depth);
        } else if (c == '>' && peek(1) == '>') {
            at_ += 2;
        } else if (c == ']' || c == ')' || c == '>' || c == '{' || c == '}') {
            // A closing mark met on its own is still consumed, so each call moves forward and the
            // loop in closeWith() cannot stand still.
            ++at_;
        } else {
            // The first character is taken whatever it is, so the slash that begins a name does
            // not end it: /Type/Page gives /Type, then /Page.
            ++at_;
            while (at_ < text_.size() && !isDelimiter(text_[at_]))
                ++at_;
        }
        return {begin, at_};
    }

    /// A value: one token, a structure, or an indirect reference "n g R".
    Span value(int depth = 0)
    {
        const Span first = next(depth);
        if (!isInteger(of(first)))
            return first;
        // Two integers and R make a reference, but a lone integer may be followed by anything: in
        // /Size 5 /Root 1 0 R the word after 5 is a name, so the position returns to just after 5.
        // The tests of atEnd() keep a number that ends the text from raising an error in next().
        const qsizetype back = at_;
        if (!atEnd()) {
            const Span generation = next(depth);
            if (isInteger(of(generation)) && !atEnd()) {
                const Span r = next(depth);
                if (of(r) == "R")
                    return {first.begin, r.end};
            }
        }
        at_ = back;
        return first;
    }

    static bool isInteger(QByteArrayView token)
    {
        // Signs and fractions are refused, and 12 digits at most keep the value, and a sum of two,
        // well within 64 bits.
        return !token.isEmpty() && token.size() <= 12 &&
               std::ranges::all_of(token, [](char c) { return c >= '0' && c <= '9'; });
    }

private:
    char peek(qsizetype ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    void skipSpace()
    {
        while (at_ < text_.size()) {
            if (text_[at_] == '%') {
                while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r')
                    ++at_;
            } else if (isSpace(text_[at_])) {
                ++at_;
            } else {
                return;
            }
        }
    }

    void skipString()
    {
        int open = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            // A backslash hides the next character, so an escaped parenthesis does not count. Bare
            // ones nest: (a(b)c) ends at its second closing one.
            if (c == '\\')
                ++at_;
            else if (c == '(')
                ++open;
            else if (c == ')' && --open == 0) {
                ++at_;
                return;
            }
        }
        unknownDocument("open string");
    }

    void closeWith(QByteArrayView close, int depth)
    {
        for (;;) {
            skipSpace();
            // The mark is looked for only between tokens: one that ends an inner structure or
            // stands in a string is consumed by next() and cannot close this one.
            if (text_.sliced(at_).startsWith(close)) {
                at_ += close.size();
                return;
            }
            next(depth + 1);
        }
    }

    QByteArrayView text_;
    qsizetype at_;
};

qint64 integerOf(QByteArrayView token)
{
    if (!Lexer::isInteger(token))
        unknownDocument("a number expected");
    return token.toLongLong();
}

/// The key/value pairs of a dictionary, as the text of each value.
using Entries = std::vector<std::pair<QByteArray, QByteArray>>;

Entries entriesOf(QByteArrayView dictionary)
{
    if (!dictionary.startsWith("<<") || !dictionary.endsWith(">>"))
        unknownDocument("a dictionary expected");
    Lexer lexer(dictionary.sliced(2, dictionary.size() - 4), 0);
    Entries entries;
    while (!lexer.atEnd()) {
        const QByteArrayView key = lexer.of(lexer.next());
        if (!key.startsWith('/'))
            unknownDocument("a name expected");
        if (lexer.atEnd())
            unknownDocument("a value expected");
        // Values are kept as raw text with references unresolved, so dictionaryOf() can write back
        // entries that this code knows nothing of, in their old order.
        entries.emplace_back(key.toByteArray(), lexer.of(lexer.value()).toByteArray());
    }
    return entries;
}

const QByteArray* find(const Entries& entries, QByteArrayView key)
{
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

QByteArray dictionaryOf(const Entries& entries)
{
    QByteArray text = "<<";
    for (const auto& [name, value] : entries)
        text += name + ' ' + value + '\n';
    return text + ">>";
}

struct Reference {
    qint64 number = 0, generation = 0;

    QByteArray text() const { return QByteArray::number(number) + ' ' + QByteArray::number(generation) + " R"; }
};

Reference referenceOf(QByteArrayView value)
{
    Lexer lexer(value, 0);
    const qint64 number = integerOf(lexer.of(lexer.next()));
    const qint64 generation = integerOf(lexer.of(lexer.next()));
    if (lexer.of(lexer.next()) != "R" || !lexer.atEnd())
        unknownDocument("a reference expected");
    return {number, generation};
}

bool isReference(QByteArrayView value)
{
    // Enough for text that came from value(): strings, arrays and dictionaries end in a bracket,
    // so a final R after white space belongs to a reference.
    return value.endsWith(" R") || value.endsWith("\nR");
}

/// The file as its last cross-reference table and trailer describe it.
class ParsedPdf {
public:
    explicit ParsedPdf(QByteArrayView pdf) : pdf_(pdf)
    {
        // The keyword must lie in the last 1024 bytes; one not found is -1, which is below tail
        // too.
        const qsizetype tail = std::max<qsizetype>(pdf.size() - 1024, 0);
        const qsizetype keyword = pdf.lastIndexOf("startxref");
        if (keyword < tail)
            unknownDocument("no startxref");
        Lexer lexer(pdf, keyword + 9);
        lastXref_ = integerOf(lexer.of(lexer.next()));
        qint64 section = lastXref_;
        for (int sections = 0; section >= 0; ++sections) {
            // The chain of /Prev runs from the newest section to the oldest. The bound also ends a
            // chain that leads back to itself.
            if (sections > 32)
                unknownDocument("too many updates");
            const Entries trailer = readSection(section);
            if (sections == 0)
                trailer_ = trailer;
            const QByteArray* previous = find(trailer, "/Prev");
            section = previous ? integerOf(*previous) : -1;
        }
    }

    const Entries& trailer() const { return trailer_; }
    qint64 lastXref() const { return lastXref_; }
    // One more than the highest object number, so signPdf() takes it as the first free one.
    qint64 size() const
    {
        const QByteArray* size = find(trailer_, "/Size");
        if (!size)
            unknownDocument("no /Size");
        return integerOf(*size);
    }

    /// The value that an object holds.
    QByteArray object(const Reference& reference) const
    {
        const auto offset = offsets_.find(reference.number);
        if (offset == offsets_.end() || offset->second.generation != reference.generation)
            unknownDocument("an object missing");
        if (offset->second.offset < 0 || offset->second.offset >= pdf_.size())
            unknownDocument("an object out of the file");
        Lexer lexer(pdf_, offset->second.offset);
        // Each call moves the lexer, so the tests must keep the order of the words in a header
        // such as 12 0 obj. An offset that points elsewhere is caught here, before another
        // object's value is taken for this one.
        if (integerOf(lexer.of(lexer.next())) != reference.number ||
            integerOf(lexer.of(lexer.next())) != reference.generation || lexer.of(lexer.next()) != "obj")
            unknownDocument("an object header expected");
        return lexer.of(lexer.value()).toByteArray();
    }

    Entries dictionary(const Reference& reference) const { return entriesOf(object(reference)); }

private:
    struct Offset {
        qint64 offset = 0, generation = 0;
    };

    Entries readSection(qint64 at)
    {
        // Only the plain table is read; a cross-reference stream begins with an object header
        // instead and is refused.
        if (at < 0 || at >= pdf_.size() || !pdf_.sliced(at).startsWith("xref"))
            unknownDocument("a cross-reference table expected");
        Lexer lexer(pdf_, at + 4);
        for (;;) {
            const QByteArrayView word = lexer.of(lexer.next());
            if (word == "trailer")
                return entriesOf(lexer.of(lexer.next()));
            const qint64 first = integerOf(word);
            const qint64 count = integerOf(lexer.of(lexer.next()));
            // A count beyond what the file could hold is refused before the loop runs through it.
            if (first < 0 || count < 0 || count > pdf_.size() / 18)
                unknownDocument("a cross-reference subsection too long");
            // Free entries are recorded as well, with offset -1: they hide the place that an older
            // section gives for the same number, so a deleted object does not come back.
            for (qint64 n = first; n < first + count; ++n) {
                const qint64 offset = integerOf(lexer.of(lexer.next()));
                const qint64 generation = integerOf(lexer.of(lexer.next()));
                const QByteArrayView kind = lexer.of(lexer.next());
                if (kind != "n" && kind != "f")
                    unknownDocument("a cross-reference entry expected");
                // The newest section is read first, so the entries met first stand.
                if (kind == "n")
                    offsets_.try_emplace(n, Offset{offset, generation});
                else
                    offsets_.try_emplace(n, Offset{-1, generation});
            }
        }
    }

    // A view: the bytes of the file must outlive this object.
    QByteArrayView pdf_;
    std::map<qint64, Offset> offsets_;
    Entries trailer_;
    qint64 lastXref_ = 0;
};

/// The first page in the tree of pages.
Reference firstPage(const ParsedPdf& pdf, const Entries& catalogue)
{
    const QByteArray* pages = find(catalogue, "/Pages");
    if (!pages)
        unknownDocument("no /Pages");
    Reference node = referenceOf(*pages);
    // Goes down by the first kid of each node until it meets a /Page. The bound ends a tree that
    // loops. An empty /Kids fails too, since its closing bracket is no number.
    for (int depth = 0; depth < deepest; ++depth) {
        const Entries entries = pdf.dictionary(node);
        const QByteArray* type = find(entries, "/Type");
        if (type && *type == "/Page")
            return node;
        const QByteArray* kids = find(entries, "/Kids");
        if (!kids || !kids->startsWith('['))
            unknownDocument("no /Kids");
        Lexer lexer(QByteArrayView(*kids).sliced(1), 0);
        node = referenceOf(lexer.of(lexer.value()));
    }
    unknownDocument("a page tree too deep");
}

// --- The signer's key and certificates.

template <class T, void (*release)(T*)>
struct Freer {
    void operator()(T* pointer) const { release(pointer); }
};
// The releasing function is part of the type. It is not called for null, so results of OpenSSL can
// be wrapped before they are tested.
template <class T, void (*release)(T*)>
using Owned = std::unique_ptr<T, Freer<T, release>>;

void freeCertificates(STACK_OF(X509) * certificates)
{
    sk_X509_pop_free(certificates, X509_free);
}

using Bio = Owned<BIO, BIO_free_all>;
using Pkcs12 = Owned<PKCS12, PKCS12_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;
using Chain = Owned<STACK_OF(X509), freeCertificates>;
using Cms = Owned<CMS_ContentInfo, CMS_ContentInfo_free>;

/// Certificate files made by older tools protect their keys with ciphers that OpenSSL keeps apart. Naming one
/// provider leaves the default one to be named as well. Both are let go before OpenSSL itself is.
class Providers {
public:
    // A provider that does not load leaves a null pointer and raises nothing here; a certificate
    // file that needs it fails later, in signerOf().
    Providers() : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")), default_(OSSL_PROVIDER_load(nullptr, "default")) {}
    Providers(const Providers&) = delete;
    ~Providers()
    {
        for (OSSL_PROVIDER* provider : {legacy_, default_})
            if (provider)
                OSSL_PROVIDER_unload(provider);
    }

private:
    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_;
};

void loadProviders()
{
    static const Providers providers;
}

/// What failed is told by the reason; OpenSSL's own queue of errors is not left to its next caller.
[[noreturn]] void fail(Reason reason, const char* detail)
{
    ERR_clear_error();
    throw SigningError(reason, detail);
}

// The chain may be null, hence the test in roomFor().
struct Signer {
    Key key;
    Certificate certificate;
    Chain chain;
};

Signer signerOf(const QByteArray& file, const QString& password)
{
    loadProviders();
    const Bio input(BIO_new_mem_buf(file.constData(), static_cast<int>(file.size())));
    const Pkcs12 pkcs12(d2i_PKCS12_bio(input.get(), nullptr));
    if (!pkcs12)
        fail(Reason::Certificate, "not a PKCS #12 file");
    const QByteArray secret = password.toUtf8();
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    // The parse checks the password too; only when it fails is it worth telling why.
    if (!PKCS12_parse(pkcs12.get(), secret.constData(), &key, &certificate, &chain)) {
        // The MAC tells a wrong password from a file whose key cannot be read. A file without one
        // gives no such hint and counts as a bad certificate.
        if (PKCS12_mac_present(pkcs12.get()) &&
            !PKCS12_verify_mac(pkcs12.get(), secret.constData(), static_cast<int>(secret.size())))
            fail(Reason::Password, "wrong password");
        fail(Reason::Certificate, "the key cannot be read");
    }
    // Owners take the parts before the check, so the throw below frees them.
    Signer signer{Key(key), Certificate(certificate), Chain(chain)};
    if (!signer.key || !signer.certificate || X509_check_private_key(signer.certificate.get(), signer.key.get()) != 1)
        fail(Reason::Certificate, "no key to the certificate");
    return signer;
}

using Time = Owned<ASN1_TIME, ASN1_TIME_free>;

/// The signing time is the caller's, as the dictionary's, rather than the system's.
QByteArray cmsSignature(const Signer& signer, const QDateTime& time, QByteArrayView signedBytes)
{
    // CMS_PARTIAL holds the signing back until CMS_final(), so that the signing time can be added
    // first. CMS_DETACHED leaves the document out of the result, and CMS_BINARY hashes it as it
    // stands, without turning line ends into CR LF.
    constexpr unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    const Cms cms(CMS_sign(nullptr, nullptr, signer.chain.get(), nullptr, flags));
    CMS_SignerInfo* info =
        cms ? CMS_add1_signer(cms.get(), signer.certificate.get(), signer.key.get(), EVP_sha256(), flags) : nullptr;
    if (!info)
        fail(Reason::Certificate, "the key does not sign");
    const Time signingTime(ASN1_TIME_set(nullptr, static_cast<time_t>(time.toSecsSinceEpoch())));
    // The type comes from the value, which is a UTCTime up to 2049 and a GeneralizedTime after it;
    // -1 says that the structure itself is passed, not raw bytes.
    if (!signingTime ||
        !CMS_signed_add1_attr_by_NID(info, NID_pkcs9_signingTime, signingTime->type, signingTime.get(), -1))
        fail(Reason::Certificate, "the signing time cannot be set");
    const Bio data(BIO_new_mem_buf(signedBytes.data(), static_cast<int>(signedBytes.size())));
    if (!CMS_final(cms.get(), data.get(), nullptr, flags))
        fail(Reason::Certificate, "the key does not sign");
    // The first call only measures. The second moves its pointer past what it wrote, hence the
    // separate variable.
    const int size = i2d_CMS_ContentInfo(cms.get(), nullptr);
    QByteArray der(std::max(size, 0), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    if (size <= 0 || i2d_CMS_ContentInfo(cms.get(), &out) != size)
        fail(Reason::Certificate, "the signature cannot be encoded");
    return der;
}

/// Bytes enough for the signature: the certificates it carries, the signer's issuer again, the value the key
/// makes, and the attributes and algorithm names around them.
qsizetype roomFor(const Signer& signer)
{
    // A certificate of 1500 bytes, a key of 256 and one further certificate of 1200 give 3000 +
    // 256 + 1024 + 1200 = 5480 bytes. Too much only leaves zeros; too little makes signPdf()
    // throw.
    qsizetype room = 2 * i2d_X509(signer.certificate.get(), nullptr) + EVP_PKEY_get_size(signer.key.get()) + 1024;
    for (int i = 0; signer.chain && i < sk_X509_num(signer.chain.get()); ++i)
        room += i2d_X509(sk_X509_value(signer.chain.get(), i), nullptr);
    return room;
}

// --- Writing the update.

/// A text string of any language: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray textString(const QString& text)
{
    QByteArray bytes = "\xFE\xFF";
    // High byte first, as the mark FE FF says; a character beyond 16 bits goes as its two
    // surrogates. U+010C adds the digits 010C.
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xFF);
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray pdfDate(const QDateTime& time)
{
    // In minutes. The sign is written apart, so both parts come from the absolute value: 120 gives
    // +02'00' and -90 gives -01'30'.
    const int offset = time.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : (offset < 0 ? "-" : "+") +
                                              QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
                                              QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + time.toString("yyyyMMddHHmmss").toLatin1() + zone + ')';
}

constexpr QByteArrayView byteRangeMark = "[0 0000000000 0000000000 0000000000]";

QByteArray byteRange(qsizetype contents, qsizetype afterContents, qsizetype total)
{
    // The range names the two stretches around the value: from 0 up to contents, and from
    // afterContents to the end. With 1000, 11962 and 13000 the last number is 1038. Blanks before
    // the bracket fill it to the width of the mark, so putting it in the mark's place moves
    // nothing.
    QByteArray range = "[0 " + QByteArray::number(contents) + ' ' + QByteArray::number(afterContents) + ' ' +
                       QByteArray::number(total - afterContents);
    return range.leftJustified(byteRangeMark.size() - 1, ' ') + ']';
}

QByteArray signatureDictionary(const PdfSigner& signer, qsizetype reserved)
{
    // signPdf() finds the placeholders of /ByteRange and /Contents again by their text, so the
    // spelling must agree in both places. Each reserved byte takes two hexadecimal digits.
    QByteArray text = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached\n/ByteRange " +
                      byteRangeMark.toByteArray() + "\n/Contents <" + QByteArray(2 * reserved, '0') + ">\n/M " +
                      pdfDate(signer.time) + "\n/Name " + textString(signer.name) + "\n/ContactInfo " +
                      textString(signer.contact) + "\n/Location " + textString(signer.location) + "\n/Reason " +
                      textString(signer.reason) + '\n';
    // signPdf() adds /Perms to the catalogue under the same condition, and that entry points to
    // this dictionary.
    if (signer.permissions > 0)
        text += "/Reference [<< /Type /SigRef /TransformMethod /DocMDP /TransformParams << /Type /TransformParams /P " +
                QByteArray::number(signer.permissions) + " /V /1.2 >> >>]\n";
    return text + ">>";
}

/// The objects of the update in the order they are written.
struct Update {
    // Each number leads to its generation and text. written() relies on the map's order for the
    // highest number, and a second put() of a number replaces the first.
    std::map<qint64, std::pair<qint64, QByteArray>> objects;

    void put(const Reference& reference, QByteArray value)
    {
        objects[reference.number] = {reference.generation, std::move(value)};
    }
};

/// The page's list of annotations with the field added: in the page, or in the array it refers to.
void addAnnotation(const ParsedPdf& pdf, Update& update, const Reference& page, const Reference& field)
{
    Entries entries = pdf.dictionary(page);
    for (auto& [name, value] : entries) {
        if (name != "/Annots")
            continue;
        if (isReference(value)) {
            const Reference annotations = referenceOf(value);
            const QByteArray array = pdf.object(annotations);
            if (!array.startsWith('['))
                unknownDocument("/Annots is no array");
            // Only the array is rewritten, as the page still refers to it: [5 0 R] with field 13
            // becomes [5 0 R 13 0 R].
            update.put(annotations, array.chopped(1) + ' ' + field.text() + ']');
            return;
        }
        if (!value.startsWith('['))
            unknownDocument("/Annots is no array");
        value = value.chopped(1) + ' ' + field.text() + ']';
        update.put(page, dictionaryOf(entries));
        return;
    }
    entries.emplace_back("/Annots", '[' + field.text() + ']');
    update.put(page, dictionaryOf(entries));
}

/// The file with its update, and where each object of the update begins.
struct Written {
    QByteArray bytes;
    std::map<qint64, qsizetype> objects;
};

Written written(const QByteArray& pdf, const ParsedPdf& parsed, const Update& update, const Entries& trailer)
{
    QByteArray out = pdf;
    // Separates the update from a file that ends without a line break. It goes after the old
    // bytes, so the offsets in older tables still hold.
    out += '\n';
    std::map<qint64, std::pair<qint64, qint64>> offsets;
    for (const auto& [number, object] : update.objects) {
        offsets[number] = {out.size(), object.first};
        out += QByteArray::number(number) + ' ' + QByteArray::number(object.first) + " obj\n" + object.second +
               "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n";
    // Each object has a subsection of its own, as the numbers may have gaps. An entry must be 20
    // bytes long, hence the padding and the blank before the line end: offset 4567 is written as
    // 0000004567.
    for (const auto& [number, place] : offsets)
        out += QByteArray::number(number) + " 1\n" + QByteArray::number(place.first).rightJustified(10, '0') + ' ' +
               QByteArray::number(place.second).rightJustified(5, '0') + " n \n";
    // The update must not be empty. With an old size of 12 the signature is object 12 and the
    // field 13, so the new size is 14.
    Entries newTrailer{{"/Size", QByteArray::number(std::max(parsed.size(), update.objects.rbegin()->first + 1))}};
    for (const char* key : {"/Root", "/Info", "/ID"})
        if (const QByteArray* value = find(trailer, key))
            newTrailer.emplace_back(key, *value);
    newTrailer.emplace_back("/Prev", QByteArray::number(parsed.lastXref()));
    out += "trailer\n" + dictionaryOf(newTrailer) + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    Written result{std::move(out), {}};
    for (const auto& [number, place] : offsets)
        result.objects[number] = place.first;
    return result;
}

} // namespace

QByteArray signPdf(const QByteArray& pdf, const PdfSigner& signer)
{
    const Signer key = signerOf(signer.certificate, signer.password);
    const ParsedPdf parsed(pdf);
    const QByteArray* root = find(parsed.trailer(), "/Root");
    if (!root)
        unknownDocument("no /Root");
    const Reference catalogue = referenceOf(*root);
    Entries catalogueEntries = parsed.dictionary(catalogue);
    // Refusing these keeps the entries appended to the catalogue below from doubling existing
    // ones.
    if (find(catalogueEntries, "/AcroForm") || find(catalogueEntries, "/Perms"))
        unknownDocument("a document with a form or a signature already");
    const Reference page = firstPage(parsed, catalogueEntries);

    const Reference signature{parsed.size(), 0}, field{parsed.size() + 1, 0};
    const qsizetype reserved = roomFor(key);

    Update update;
    update.put(signature, signatureDictionary(signer, reserved));
    // One object is both the form field and its widget on the page, so it is listed in /Fields and
    // in /Annots. Its rectangle has no area, so it takes no room on the page.
    update.put(field, "<< /Type /Annot /Subtype /Widget /FT /Sig /T " + textString("Podpis") + " /V " +
                          signature.text() + " /F 132 /Rect [0 0 0 0] /P " + page.text() + " >>");
    addAnnotation(parsed, update, page, field);
    catalogueEntries.emplace_back("/AcroForm", "<< /Fields [" + field.text() + "] /SigFlags 3 >>");
    if (signer.permissions > 0)
        catalogueEntries.emplace_back("/Perms", "<< /DocMDP " + signature.text() + " >>");
    update.put(catalogue, dictionaryOf(catalogueEntries));

    Written file = written(pdf, parsed, update, parsed.trailer());
    QByteArray& out = file.bytes;
    const qsizetype dictionary = file.objects.at(signature.number);
    // Ten characters lie before the opening bracket, so contents is the offset of that bracket,
    // and afterContents comes just after the closing one. The search starts at the dictionary, as
    // the old file may hold the same words.
    const qsizetype contents = out.indexOf("/Contents <", dictionary) + 10;
    const qsizetype afterContents = contents + 2 * reserved + 2;
    const qsizetype range = out.indexOf(byteRangeMark, dictionary);
    // This must come before the signing, as the range itself lies in the signed bytes.
    out.replace(range, byteRangeMark.size(), byteRange(contents, afterContents, out.size()));

    // Exactly the two stretches that the range names: the brackets around the value are left out
    // with it.
    const QByteArray signedBytes = out.first(contents) + out.sliced(afterContents);
    const QByteArray value = cmsSignature(key, signer.time, signedBytes).toHex().toUpper();
    // A longer value would overwrite the closing bracket and what follows it.
    if (value.size() > 2 * reserved)
        throw SigningError(Reason::Certificate, "the signature outgrew its room");
    // Places left over keep their zeros; the DER states its own length, so its end can still be
    // told.
    out.replace(contents + 1, value.size(), value);
    return out;
}

} // namespace obrix::formats
