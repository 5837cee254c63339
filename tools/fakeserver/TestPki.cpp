#include "TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fakeserver {
namespace {

// These deleters free each key, certificate, extension and file on every path, including the
// exception path out of check.
struct KeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509 *c) const { X509_free(c); } };
struct ExtFree { void operator()(X509_EXTENSION *e) const { X509_EXTENSION_free(e); } };
struct FileClose { void operator()(FILE *f) const { std::fclose(f); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation failed");
    return key;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer set here is where "keyid:always" looks up the authority's subject key identifier,
    // so the authority must carry that extension before the server's is added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtFree> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    check(ext != nullptr, "bad extension");
    check(X509_add_ext(cert, ext.get(), -1) == 1, "adding extension failed");
}

Cert newCert(EVP_PKEY *key, const char *commonName, long serial)
{
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new failed");
    // The value 2 means X.509 version 3, which the extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour back, so a clock a little behind still accepts it, until seven days
    // ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Kora test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    return cert;
}

void writePem(const std::string &path, X509 *cert, EVP_PKEY *key)
{
    std::unique_ptr<FILE, FileClose> f(std::fopen(path.c_str(), "wb"));
    check(f != nullptr, "cannot write file");
    // A null part is skipped, so one function writes either a certificate file or a key file.
    if (cert)
        check(PEM_write_X509(f.get(), cert) == 1, "writing certificate failed");
    if (key)
        check(PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing key failed");
}

}  // namespace

TestPki makeTestPki(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    // The counter lives across calls, and each call takes two serials: the first call gives the
    // authority 1001 and the server 1002, the next 1003 and 1004.
    static std::atomic<long> serial{1000};

    Key caKey = newKey();
    Cert ca = newCert(caKey.get(), "Kora test CA", ++serial);
    // Self-signed: the issuer name is the authority's own subject.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // "hash" derives the identifier from the authority's public key; the server's authority key
    // identifier copies it.
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "signing the authority failed");

    Key serverKey = newKey();
    Cert server = newCert(serverKey.get(), "127.0.0.1", ++serial);
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Both the address and the name are listed, so a client reaching the services through either
    // one can match the certificate.
    addExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "signing the server certificate failed");

    TestPki pki;
    const std::filesystem::path base(folder);
    pki.caFile = (base / "ca.pem").string();
    pki.certFile = (base / "server.pem").string();
    pki.keyFile = (base / "server-key.pem").string();
    // Only the authority's certificate is saved; its key is freed on return, so nothing else can
    // be signed by it later.
    writePem(pki.caFile, ca.get(), nullptr);
    writePem(pki.certFile, server.get(), nullptr);
    writePem(pki.keyFile, nullptr, serverKey.get());
    return pki;
}

}  // namespace fakeserver
