#include "FakeHub.h"
#include "ServerLoop.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <set>
#include <stdexcept>
#include <thread>

namespace fakeserver {
namespace {

using Json = nlohmann::ordered_json;

// Skips the leading slash and keeps an empty segment for each double or trailing slash; for
// example, /a/b/ gives a, b and an empty string.
std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every JSON answer is wrapped as Code, Message and Data, with Code repeating the HTTP status.
std::string envelope(const Json &data, int code = 200, const std::string &message = "")
{
    return Json{{"Code", code}, {"Message", message}, {"Data", data}}.dump();
}

std::string hexOf(const unsigned char *digest, unsigned int length)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble then low nibble in lower-case hex, giving two characters per digest byte.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// One byte of a generated file; no short period, cheap to make.
inline char byteAt(uint32_t seed, int64_t i)
{
    // Each byte depends only on the seed and its position, so any range of a generated file can be
    // made without producing the bytes before it.
    const uint64_t x = uint64_t(i) * 0x9E3779B1u + uint64_t(seed) * 0x85EBCA6Bu;
    return char((x >> 13) ^ (x >> 5) ^ uint64_t(i >> 11));
}

// Accepts only a single bytes=from-to or bytes=from- range and returns an open end as -1; a suffix
// range such as bytes=-500, a list or a non-numeric start gives nullopt.
std::optional<std::pair<int64_t, int64_t>> parseRange(const std::string &value)
{
    if (value.rfind("bytes=", 0) != 0)
        return std::nullopt;
    const std::string range = value.substr(6);
    const size_t dash = range.find('-');
    if (dash == std::string::npos || dash == 0 || range.find(',') != std::string::npos)
        return std::nullopt;
    try {
        const int64_t from = std::stoll(range.substr(0, dash));
        const std::string rest = range.substr(dash + 1);
        const int64_t to = rest.empty() ? -1 : std::stoll(rest);
        return std::make_pair(from, to);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

}  // namespace

std::string FakeHub::content(uint32_t seed, int64_t offset, int64_t length)
{
    // A zero or negative length gives an empty string, because the loop does not run.
    std::string out(size_t(std::max<int64_t>(length, 0)), '\0');
    for (int64_t i = 0; i < length; ++i)
        out[size_t(i)] = byteAt(seed, offset + i);
    return out;
}

std::string FakeHub::sha256Of(const std::string &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return hexOf(digest, length);
}

// No bytes are stored; content and digest come from the seed and the size.
HubFile HubFile::seeded(std::string path, int64_t size, uint32_t seed, Digest digest)
{
    HubFile file;
    file.path = std::move(path);
    file.size = size;
    file.seed = seed;
    file.digest = digest;
    return file;
}

HubRepo HubRepo::of(std::string kind, std::string owner, std::string name, std::vector<HubFile> files)
{
    HubRepo repo;
    repo.kind = std::move(kind);
    repo.owner = std::move(owner);
    repo.name = std::move(name);
    repo.files = std::move(files);
    return repo;
}

// The size comes from the content, and the bytes are shared between copies of the HubFile.
HubFile HubFile::fixed(std::string path, std::string content)
{
    HubFile file;
    file.path = std::move(path);
    file.size = int64_t(content.size());
    file.bytes = std::make_shared<const std::string>(std::move(content));
    return file;
}

// Stored bytes are clipped to the file: with size 10, offset 8 and length 5, two bytes come back,
// and an offset past the end gives nothing.
std::string FakeHub::content(const HubFile &file, int64_t offset, int64_t length)
{
    if (!file.bytes)
        return content(file.seed, offset, length);
    const int64_t size = int64_t(file.bytes->size());
    const int64_t from = std::clamp<int64_t>(offset, 0, size);
    return file.bytes->substr(size_t(from), size_t(std::clamp<int64_t>(length, 0, size - from)));
}

// Hashes in 1 MiB pieces, so a large seeded file is never held in memory whole.
std::string FakeHub::sha256(uint32_t seed, int64_t size)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    constexpr int64_t block = 1 << 20;
    for (int64_t at = 0; at < size; at += block) {
        const std::string piece = content(seed, at, std::min(block, size - at));
        EVP_DigestUpdate(ctx.get(), piece.data(), piece.size());
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &n);
    return hexOf(digest, n);
}

// State shared by the server's handler threads and the control methods; repositories, faults,
// overrides, login settings and records are read and changed under mutex.
struct FakeHub::Impl {
    Options options;
    std::unique_ptr<ServerLoop> loop;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    // Set by stop and cleared by start; stalled senders wait on stopped until it becomes true.
    bool stopping = false;
    std::vector<HubRepo> repos;
    std::map<std::string, FileFault> faults;
    // Page numbers of the dataset tree listing that answer 403.
    std::set<int> refusedPages;
    // Checked in insertion order, and the first suffix that matches the request path wins.
    std::vector<std::pair<std::string, AnswerFunction>> overrides;
    std::string accessToken, cookieName, cookieValue;
    bool requireCookie = false;
    std::vector<RecordedRequest> recorded;
    std::map<std::string, std::string> digests;  // "seed:size" -> sha256

    // active counts senders inside a stall right now; peak is the most seen at once since
    // clearRequests.
    std::atomic<int> active{0};
    std::atomic<int> peak{0};

    // The pointer goes into repos, so it stays valid only while repos is unchanged, which holding
    // mutex ensures.
    const HubRepo *findRepo(const std::string &kind, const std::string &owner, const std::string &name) const
    {
        for (const auto &repo : repos)
            if (repo.kind == kind && repo.owner == owner && repo.name == name)
                return &repo;
        return nullptr;
    }

    // Stored bytes are hashed on every call; seeded files are hashed once per seed and size, then
    // served from digests.
    std::string digestOf(const HubFile &file)
    {
        if (file.bytes)
            return sha256Of(*file.bytes);
        const std::string key = std::to_string(file.seed) + ":" + std::to_string(file.size);
        auto it = digests.find(key);
        if (it == digests.end())
            it = digests.emplace(key, sha256(file.seed, file.size)).first;
        return it->second;
    }

    Json entryOf(const HubRepo &repo, const HubFile &file)
    {
        const size_t slash = file.path.rfind('/');
        Json entry = {{"Type", file.type},
                      {"Path", file.path},
                      {"Name", slash == std::string::npos ? file.path : file.path.substr(slash + 1)}};
        // rawSize, when set, is sent as Size in place of the real size.
        entry["Size"] = file.rawSize ? *file.rawSize : Json(file.size);
        entry["Revision"] = repo.revision;
        // Folder entries get no Sha256; otherwise the digest is sent correct, upper-cased or as 64
        // zeros, and a Digest other than these three leaves the field out.
        if (file.type != "tree") {
            if (file.digest == HubFile::Digest::Correct)
                entry["Sha256"] = digestOf(file);
            else if (file.digest == HubFile::Digest::UpperCase)
            {
                std::string upper = digestOf(file);
                for (char &c : upper)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                entry["Sha256"] = upper;
            }
            else if (file.digest == HubFile::Digest::Wrong)
                entry["Sha256"] = std::string(64, '0');
        }
        return entry;
    }

    bool revisionOk(const HubRepo &repo, const std::string &revision) const
    {
        // Dataset repositories also accept master as the revision.
        return revision == repo.revision || (repo.kind == "dataset" && revision == "master");
    }

    void json(httplib::Response &res, int status, const std::string &body)
    {
        res.status = status;
        res.set_content(body, "application/json");
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        // Recording comes before any routing, so refused and overridden requests also show up in
        // requests().
        RecordedRequest r = recordRequest(req);
        {
            std::lock_guard lock(mutex);
            recorded.push_back(r);
        }
        // Ranges are answered here, not by the server library.
        const_cast<httplib::Request &>(req).ranges.clear();

        // Held through routing and released before an override runs or a file streams, so those do
        // not block other requests.
        std::unique_lock lock(mutex);
        for (const auto &[suffix, answer] : overrides) {
            if (endsWith(r.path, suffix)) {
                // The function is copied before unlocking, so it stays valid even if overrides
                // changes meanwhile.
                const AnswerFunction f = answer;
                lock.unlock();
                return json(res, 200, f(r));
            }
        }
        const std::vector<std::string> parts = splitPath(r.path);
        if (r.method == "POST" && r.path == "/api/v1/login") {
            // Parsing without exceptions gives a discarded value on bad JSON, which then fails
            // is_object.
            const Json body = Json::parse(r.body, nullptr, false);
            // An empty configured token refuses every login.
            const bool ok = body.is_object() && body.contains("AccessToken") && body["AccessToken"].is_string() &&
                            !accessToken.empty() && body["AccessToken"].get<std::string>() == accessToken;
            if (!ok)
                return json(res, 401, envelope(nullptr, 401, "access token refused"));
            res.set_header("Set-Cookie", cookieName + "=" + cookieValue + "; Path=/; HttpOnly");
            // The token in the answer is the configured one prefixed with repo-.
            return json(res, 200, envelope(Json{{"AccessToken", "repo-" + accessToken}}));
        }
        // The cookie check comes after the login route, so logging in needs no cookie; name=value
        // may appear anywhere in the Cookie header.
        if (requireCookie) {
            const auto cookie = r.header("Cookie");
            if (!cookie || cookie->find(cookieName + "=" + cookieValue) == std::string::npos)
                return json(res, 401, envelope(nullptr, 401, "login required"));
        }
        // /api/v1/{models|datasets}/{owner}/{name}/...
        if (parts.size() < 6 || parts[0] != "api" || parts[1] != "v1" ||
            (parts[2] != "models" && parts[2] != "datasets"))
            return json(res, 404, envelope(nullptr, 404, "no such route"));
        const std::string kind = parts[2] == "models" ? "model" : "dataset";
        const HubRepo *repo = findRepo(kind, parts[3], parts[4]);
        if (!repo)
            return json(res, 404, envelope(nullptr, 404, "repository not found"));
        // tail is whatever follows /api/v1/{kind}/{owner}/{name}, such as /revisions, /repo/files
        // or /repo.
        const std::string tail = r.path.substr(("/api/v1/" + parts[2] + "/" + parts[3] + "/" + parts[4]).size());
        const std::string revision = r.queryValue("Revision").value_or("");

        // An empty Revision asks for the current revision; any other value must match exactly,
        // because master is not accepted on this route.
        if (kind == "model" && tail == "/revisions") {
            if (!revision.empty() && revision != repo->revision)
                return json(res, 404, envelope(nullptr, 404, "revision not found"));
            return json(res, 200, envelope(Json{{"Revision", repo->revision}, {"CreatedAt", repo->createdAt}}));
        }
        if (kind == "model" && tail == "/repo/files") {
            if (!revisionOk(*repo, revision))
                return json(res, 404, envelope(nullptr, 404, "revision not found"));
            Json files = Json::array();
            for (const auto &file : repo->files)
                files.push_back(entryOf(*repo, file));
            return json(res, 200, envelope(Json{{"Files", files}}));
        }
        if (kind == "dataset" && tail == "/repo/tree") {
            if (!revisionOk(*repo, revision))
                return json(res, 404, envelope(nullptr, 404, "revision not found"));
            // Pages count from 1: page 2 with size 100 covers files 100 to 199.
            const int page = std::stoi(r.queryValue("PageNumber").value_or("1"));
            const int size = std::stoi(r.queryValue("PageSize").value_or("100"));
            // A refused page answers 403 before any file is listed.
            if (refusedPages.count(page))
                return json(res, 403, envelope(nullptr, 403, "page refused"));
            Json files = Json::array();
            const size_t from = size_t(std::max(page - 1, 0)) * size_t(std::max(size, 0));
            for (size_t i = from; i < repo->files.size() && i < from + size_t(size); ++i)
                files.push_back(entryOf(*repo, repo->files[i]));
            return json(res, 200, envelope(Json{{"Files", files}}));
        }
        if (tail == "/repo") {
            const std::string filePath = r.queryValue("FilePath").value_or("");
            const HubFile *file = nullptr;
            // No break, so the last matching non-folder entry is taken.
            for (const auto &f : repo->files)
                if (f.path == filePath && f.type != "tree")
                    file = &f;
            if (!file || !revisionOk(*repo, revision))
                return json(res, 404, envelope(nullptr, 404, "file not found"));
            FileFault fault;
            // Statuses are used up one per request: a nonzero one fails this request with that
            // status, and a zero lets it go on to the fault's other effects.
            if (auto it = faults.find(filePath); it != faults.end()) {
                FileFault &stored = it->second;
                if (!stored.statuses.empty()) {
                    const int status = stored.statuses.front();
                    stored.statuses.erase(stored.statuses.begin());
                    if (status != 0)
                        return json(res, status, envelope(nullptr, status, "scripted failure"));
                }
                // The copy keeps the drop for this request while the stored dropCount counts down;
                // with dropCount 2, the first two requests drop and later ones are served whole.
                fault = stored;
                if (stored.dropCount > 0)
                    --stored.dropCount;
                else
                    fault.dropAfter = -1;
            }
            if (!fault.redirectTo.empty()) {
                res.status = 302;
                // The original target, path and query, is appended to redirectTo.
                res.set_header("Location", fault.redirectTo + r.target);
                return;
            }
            // The file and fault are passed by value, so streaming goes on without the lock.
            lock.unlock();
            serveFile(r, res, *file, fault);
            return;
        }
        json(res, 404, envelope(nullptr, 404, "no such route"));
    }

    void serveFile(const RecordedRequest &r, httplib::Response &res, HubFile file, FileFault fault)
    {
        // A bodyLength that is not negative replaces the file size as both the length served and
        // the length announced.
        const int64_t total = fault.bodyLength >= 0 ? fault.bodyLength : file.size;
        int64_t from = 0, to = total - 1;
        res.status = 200;
        if (const auto range = r.header("Range"); range && !fault.ignoreRange) {
            const auto parsed = parseRange(*range);
            if (parsed) {
                if (parsed->first >= total) {
                    res.status = 416;
                    res.set_header("Content-Range", "bytes */" + std::to_string(total));
                    res.set_content("", "text/plain");
                    return;
                }
                from = parsed->first;
                // An open end or an end past the file is cut to the last byte: with total 1000,
                // both bytes=900- and bytes=900-5000 give 900-999.
                to = parsed->second < 0 ? total - 1 : std::min(parsed->second, total - 1);
                res.status = 206;
                res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
                                                    std::to_string(total));
            }
        }
        // Without a usable Range the whole body, from 0 to total-1, is sent; a total of 0 gives
        // length 0.
        const int64_t length = std::max<int64_t>(to - from + 1, 0);
        res.set_header("Accept-Ranges", "bytes");
        // Shared by the provider's calls, which hand out the body at most 64 KiB at a time.
        auto sent = std::make_shared<int64_t>(0);
        auto write = [this, file, fault, from, length, sent](httplib::DataSink &sink) {
            const int64_t piece = std::min<int64_t>(64 * 1024, length - *sent);
            int64_t n = piece;
            // The piece is cut so no more than dropAfter bytes are ever sent; with dropAfter
            // 100000, the second piece is 34464 bytes and ends the connection.
            if (fault.dropAfter >= 0 && *sent + n > fault.dropAfter)
                n = fault.dropAfter - *sent;
            if (n > 0) {
                const std::string data = content(file, from + *sent, n);
                if (!sink.write(data.data(), data.size()))
                    return false;
            }
            const int64_t before = *sent;
            *sent += n;
            // onSent receives the file offset reached, from plus the bytes sent so far.
            if (fault.onSent)
                fault.onSent(from + *sent);
            // The stall happens once, on the piece that crosses stallAfter; the sender then waits
            // for fault.stall or until stop, whichever comes first.
            if (fault.stallAfter >= 0 && before <= fault.stallAfter && *sent > fault.stallAfter) {
                const int now = ++active;
                // Raises peak to now unless another thread has already stored a value at least as
                // high.
                for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
                }
                std::unique_lock lock(mutex);
                stopped.wait_for(lock, fault.stall, [this] { return stopping; });
                --active;
            }
            return n == piece;  // false: drop the connection here
        };
        // An empty body is sent as plain content with no provider.
        if (length == 0) {
            res.set_content("", "application/octet-stream");
            return;
        }
        if (fault.noContentLength) {
            // Without a content length the body goes chunked, and done ends it once length bytes
            // are out.
            res.set_chunked_content_provider(
                "application/octet-stream",
                [write, sent, length](size_t, httplib::DataSink &sink) {
                    if (!write(sink))
                        return false;
                    if (*sent >= length)
                        sink.done();
                    return true;
                });
        } else {
            // With a known length, the library stops asking for data once length bytes are sent.
            res.set_content_provider(size_t(length), "application/octet-stream",
                                     [write](size_t, size_t, httplib::DataSink &sink) { return write(sink); });
        }
    }
};

FakeHub::FakeHub() : FakeHub(Options{}) {}

FakeHub::FakeHub(Options options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    d->loop = std::make_unique<ServerLoop>(d->options.https, d->options.pki, "fake hub");
    // One handler takes every GET and POST path, and handle does all the routing.
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    d->loop->server().Get(".*", handler);
    d->loop->server().Post(".*", handler);
}

// Stopping here wakes stalled senders before the loop and Impl are destroyed.
FakeHub::~FakeHub()
{
    stop();
}

void FakeHub::start()
{
    // A second start while running does nothing; otherwise stopping is cleared first, so new
    // stalls wait again.
    if (d->loop->running())
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    d->loop->start();
}

void FakeHub::stop()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    // Notifying after setting stopping under the lock wakes every stalled sender before the server
    // loop is stopped.
    d->stopped.notify_all();
    d->loop->stop();
}

std::string FakeHub::baseUrl() const
{
    return std::string(d->options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(d->loop->port());
}

int FakeHub::port() const { return d->loop->port(); }

void FakeHub::addRepo(HubRepo repo)
{
    std::lock_guard lock(d->mutex);
    // A repository with the same kind, owner and name is replaced in place and keeps its position.
    for (auto &existing : d->repos) {
        if (existing.kind == repo.kind && existing.owner == repo.owner && existing.name == repo.name) {
            existing = std::move(repo);
            return;
        }
    }
    d->repos.push_back(std::move(repo));
}

void FakeHub::setLogin(std::string accessToken, std::string cookieName, std::string cookieValue, bool requireCookie)
{
    std::lock_guard lock(d->mutex);
    d->accessToken = std::move(accessToken);
    d->cookieName = std::move(cookieName);
    d->cookieValue = std::move(cookieValue);
    d->requireCookie = requireCookie;
}

void FakeHub::setFault(const std::string &filePath, FileFault fault)
{
    std::lock_guard lock(d->mutex);
    // A new fault for a path replaces the old one, including its remaining statuses and drop
    // count.
    d->faults[filePath] = std::move(fault);
}

void FakeHub::clearFaults()
{
    // Also clears refused pages and overrides, but leaves repositories and login settings alone.
    std::lock_guard lock(d->mutex);
    d->faults.clear();
    d->refusedPages.clear();
    d->overrides.clear();
}

void FakeHub::overrideAnswer(const std::string &pathSuffix, AnswerFunction answer)
{
    std::lock_guard lock(d->mutex);
    d->overrides.emplace_back(pathSuffix, std::move(answer));
}

void FakeHub::refusePage(int pageNumber)
{
    std::lock_guard lock(d->mutex);
    d->refusedPages.insert(pageNumber);
}

std::vector<RecordedRequest> FakeHub::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

std::vector<RecordedRequest> FakeHub::requestsEndingWith(const std::string &suffix) const
{
    std::vector<RecordedRequest> out;
    // Filters a copy of the records, so the lock is not held during the loop.
    for (auto &r : requests())
        if (endsWith(r.path, suffix))
            out.push_back(r);
    return out;
}

std::vector<RecordedRequest> FakeHub::fileRequests(const std::string &filePath) const
{
    std::vector<RecordedRequest> out;
    // File downloads are the requests ending in /repo whose FilePath query equals the given path.
    for (auto &r : requestsEndingWith("/repo"))
        if (r.queryValue("FilePath") == filePath)
            out.push_back(r);
    return out;
}

void FakeHub::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
    // peak is reset with the records, so peakConcurrentDownloads counts from this point; active is
    // left as it is.
    d->peak = 0;
}

int FakeHub::peakConcurrentDownloads() const
{
    // Only stalled senders count toward this value, not plain downloads.
    return d->peak.load();
}

}  // namespace fakeserver
