#pragma once
// A throw-away certificate authority and a server certificate for 127.0.0.1
// and localhost, made with OpenSSL when a test (or the fake server program)
// starts. Point the client's CA bundle setting (KORA_CA_BUNDLE) at caFile to
// make the client trust the fake services.
#include <string>

namespace fakeserver {

struct TestPki {
    std::string caFile;      // PEM certificate of the authority
    std::string certFile;    // PEM server certificate, signed by the authority
    std::string keyFile;     // PEM private key of the server certificate
};

// Writes ca.pem, server.pem and server-key.pem into folder (made when
// missing). Every call makes new keys. Throws std::runtime_error on failure.
TestPki makeTestPki(const std::string &folder);

}  // namespace fakeserver
