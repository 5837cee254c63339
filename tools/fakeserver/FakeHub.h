#pragma once
// The model hub as the fake services play it: login with an access token,
// model revisions and listings, dataset tree pages and file downloads with
// Range support. Repositories come from a small fixture; file bodies are
// generated from a seed, so large files cost no disk. Faults can be switched
// per file path, and every request is recorded.
//
//   FakeHub hub;                       // or FakeHub({.https = true, .pki = pki})
//   hub.addRepo({...});
//   hub.start();
//   // client endpoint: hub.baseUrl()
//   hub.setFault("weights.bin", {.statuses = {503, 503}});
#include "FakeServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fakeserver {

struct HubFile {
    std::string path;
    int64_t size = 0;
    uint32_t seed = 1;
    std::string type = "blob";                 // "tree" for a folder entry
    enum class Digest { Correct, UpperCase, Wrong, Absent } digest = Digest::Correct;
    std::optional<nlohmann::ordered_json> rawSize;  // listed instead of size (hostile entries)
    // Fixed content (a real archive made by a test) instead of seeded bytes;
    // size is then taken from it.
    std::shared_ptr<const std::string> bytes;

    // Seeded bytes of the given size.
    static HubFile seeded(std::string path, int64_t size, uint32_t seed, Digest digest = Digest::Correct);
    static HubFile fixed(std::string path, std::string content);
};

struct HubRepo {
    std::string kind = "model";                // "model" or "dataset"
    std::string owner;
    std::string name;
    std::string revision = "v1.0.0";           // a dataset also answers to "master"
    int64_t createdAt = 1700000000;
    std::vector<HubFile> files;

    // At the default revision.
    static HubRepo of(std::string kind, std::string owner, std::string name, std::vector<HubFile> files);
};

// Faults of one file path, used by every download request of that path.
struct FileFault {
    // Statuses of the next requests, one each (0: answer normally).
    std::vector<int> statuses;
    // The next dropCount answers close the connection after dropAfter body bytes.
    int64_t dropAfter = -1;
    int dropCount = 0;
    // Pause this long once stallAfter body bytes have gone out (every answer).
    int64_t stallAfter = -1;
    std::chrono::milliseconds stall{0};
    bool ignoreRange = false;                  // always the whole body with 200
    bool noContentLength = false;              // chunked answer
    int64_t bodyLength = -1;                   // serve only this many bytes of the file
    std::string redirectTo;                    // 302 to this base URL, same path and query
    // Called on the server thread after each piece of body went out, with the
    // byte offset in the file reached.
    std::function<void(int64_t)> onSent;
};

class FakeHub {
public:
    using Json = nlohmann::ordered_json;
    struct Options {
        bool https = false;
        TestPki pki;
    };

    FakeHub();
    explicit FakeHub(Options options);
    ~FakeHub();
    FakeHub(const FakeHub &) = delete;
    FakeHub &operator=(const FakeHub &) = delete;

    void start();
    void stop();
    std::string baseUrl() const;
    int port() const;

    // Adds or replaces a repository (by kind, owner and name).
    void addRepo(HubRepo repo);
    // Login: the accepted access token and the cookie the login sets; when
    // requireCookie is set, every other request without it gets 401.
    void setLogin(std::string accessToken, std::string cookieName, std::string cookieValue, bool requireCookie);
    void setFault(const std::string &filePath, FileFault fault);
    void clearFaults();
    // The dataset page numbers the hub refuses (answer 403, Code 403).
    void refusePage(int pageNumber);
    // Hostile answers: every request whose path ends in pathSuffix (such as
    // "/repo/files", "/revisions" or "/repo/tree") gets status 200 with the
    // function's body instead of the repository's answer. Called on the
    // server thread. Cleared by clearFaults().
    using AnswerFunction = std::function<std::string(const RecordedRequest &)>;
    void overrideAnswer(const std::string &pathSuffix, AnswerFunction answer);

    // Body bytes of a generated file and their SHA-256 (lower-case hex).
    static std::string content(uint32_t seed, int64_t offset, int64_t length);
    static std::string content(const HubFile &file, int64_t offset, int64_t length);
    static std::string sha256(uint32_t seed, int64_t size);
    static std::string sha256Of(const std::string &bytes);

    std::vector<RecordedRequest> requests() const;
    // Requests whose path ends in suffix (e.g. "/repo" for downloads).
    std::vector<RecordedRequest> requestsEndingWith(const std::string &suffix) const;
    // Download requests of one file path.
    std::vector<RecordedRequest> fileRequests(const std::string &filePath) const;
    void clearRequests();
    // Most answers held in a stall (FileFault::stall) at the same time since
    // the last clearRequests(): with a stall at byte 0 the number of
    // downloads the client runs at once.
    int peakConcurrentDownloads() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace fakeserver
