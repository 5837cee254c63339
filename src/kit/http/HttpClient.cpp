/*
 * Runs HTTP requests through one reusable libcurl easy handle per HttpClient, optionally tied to
 * an HttpSession whose share handle pools cookies, DNS answers, TLS sessions and connections.
 * send() resets the handle to the common options and then sets the headers, method, redirects,
 * range and time-outs from the Request. It points the header, write and progress callbacks at a
 * Transfer on its own stack. The callbacks fill the Response, stream or buffer the body, and set
 * flags that send() reads after curl_easy_perform to choose the Error. Cookies live in the
 * handle's in-memory cookie engine, which resetConnections copies onto a fresh handle.
 */
#include "kit/http/HttpClient.h"

#include "kit/core/AppConfig.h"
#include "kit/core/TextCodec.h"

#include <QFile>

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace kora::http {
namespace {

void globalInit()
{
    // curl_global_init must run before any other libcurl call and is not thread-safe, so call_once
    // runs it once per process however many clients and sessions start, on whatever threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Folds libcurl's many codes into the few Error kinds; a code not listed, such as a write error,
// falls to Other, which send() sidesteps for its own aborts by checking the Transfer flags first.
Error mapError(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return Error::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return Error::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return Error::Connect;
    case CURLE_OPERATION_TIMEDOUT: return Error::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return Error::Tls;
    case CURLE_TOO_MANY_REDIRECTS: return Error::TooManyRedirects;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING: return Error::Transfer;
    default: return Error::Other;
    }
}

// State of one transfer, reached from libcurl's callbacks.
struct Transfer {
    // Both point at send()'s locals and are valid only while curl_easy_perform runs.
    const Request *request = nullptr;
    Response *response = nullptr;
    CURL *easy = nullptr;
    // Keeps onHead to one call, although deliverHead runs for every body chunk and once more after
    // the transfer.
    bool headDelivered = false;
    // These record why a callback stopped libcurl, since libcurl itself reports only a write error
    // or CURLE_ABORTED_BY_CALLBACK.
    bool abortedByCallback = false;
    bool tooLarge = false;
    bool idleTimedOut = false;
    // The last download and upload totals seen and when either last changed; onProgress measures
    // idleness against them.
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
};

void startNewHeaderBlock(Transfer &t, QByteArrayView statusLine)
{
    // Each status line opens a new block, so after a redirect or an interim answer only the last
    // answer's headers remain: "HTTP/1.1 302 Found" then "HTTP/1.1 200 OK" leaves just the 200's
    // headers.
    t.response->headers.clear();
    // "HTTP/1.1 200 OK": the code is the second word.
    const QByteArray line = statusLine.toByteArray().trimmed();
    const int sp = line.indexOf(' ');
    // Takes the three characters after the first space, so "HTTP/2 404" gives 404; a line with no
    // space leaves the status as it was.
    if (sp > 0)
        t.response->status = line.mid(sp + 1, 3).toLong();
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto &t = *static_cast<Transfer *>(user);
    // libcurl hands over one whole header line per call, line end included; returning anything but
    // n makes libcurl fail the transfer.
    const size_t n = size * count;
    const QByteArrayView line(data, qsizetype(n));
    if (line.startsWith("HTTP/")) {
        startNewHeaderBlock(t, line);
        return n;
    }
    // The blank line that ends a block has no colon and is skipped, as is a line that starts with
    // a colon; trimming drops the trailing CRLF.
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) {
        t.response->headers.append({line.first(colon).toByteArray().trimmed(),
                                    line.sliced(colon + 1).toByteArray().trimmed()});
    }
    return n;
}

bool deliverHead(Transfer &t)
{
    // Runs at the first body chunk, when the final answer's headers are all in, and again from
    // send() for answers with no body.
    if (t.headDelivered)
        return true;
    t.headDelivered = true;
    long code = 0;
    // libcurl's code for the last answer replaces the one parsed from the status line whenever it
    // is nonzero.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code)
        t.response->status = code;
    // A false from onHead sets abortedByCallback, so send() reports Aborted rather than a bare
    // write error.
    if (t.request->onHead && !t.request->onHead(*t.response)) {
        t.abortedByCallback = true;
        return false;
    }
    return true;
}

size_t onWrite(char *data, size_t size, size_t count, void *user)
{
    auto &t = *static_cast<Transfer *>(user);
    const size_t n = size * count;
    // Returning 0, fewer bytes than offered, makes libcurl stop with a write error; the flags set
    // here tell send() which cause it was.
    if (!deliverHead(t))
        return 0;
    // Counted before the branch, so bodyBytes also grows for a streamed body.
    t.response->bodyBytes += qint64(n);
    const QByteArrayView chunk(data, qsizetype(n));
    // A streamed body is passed on as it comes and is never checked against maxBodyBytes.
    if (t.request->onData) {
        if (!t.request->onData(chunk)) {
            t.abortedByCallback = true;
            return 0;
        }
        return n;
    }
    // Example: with maxBodyBytes 1000, 900 bytes held and a 200-byte chunk, 1100 > 1000, so
    // tooLarge is set and none of the chunk is kept.
    if (t.request->maxBodyBytes > 0 && t.response->body.size() + qint64(n) > t.request->maxBodyBytes) {
        t.tooLarge = true;
        return 0;
    }
    if (t.response->body.isEmpty()) {
        // Room for the whole announced body at once, so a large answer is not
        // copied over and over while it grows.
        curl_off_t announced = -1;
        // Skipped when the length is unknown (-1), above maxBodyBytes or above 1 GiB (1 << 30), so
        // an announced length never reserves more than that.
        if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0 &&
            (t.request->maxBodyBytes <= 0 || announced <= t.request->maxBodyBytes) && announced <= (1LL << 30))
            t.response->body.reserve(qsizetype(announced));
    }
    t.response->body.append(chunk);
    return n;
}

int onProgress(void *user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto &t = *static_cast<Transfer *>(user);
    // A nonzero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK; the cancel path sets no
    // flag, and send() maps that bare code to Cancelled.
    if (t.request->cancel && t.request->cancel->isCancelled())
        return 1;
    if (t.request->stopWhen && t.request->stopWhen()) {
        t.abortedByCallback = true;
        return 1;
    }
    // Example: with idleTimeout 5000 ms and both totals unchanged since 5.2 s ago, idleTimedOut is
    // set and the transfer stops.
    if (t.request->idleTimeout.count() > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (dlnow != t.lastDown || ulnow != t.lastUp) {
            t.lastDown = dlnow;
            t.lastUp = ulnow;
            t.lastMove = now;
        } else if (now - t.lastMove > t.request->idleTimeout) {
            t.idleTimedOut = true;
            return 1;
        }
    }
    return 0;
}

bool isHttpUrl(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

QByteArray rangeText(const ByteRange &r)
{
    // libcurl's range string carries no "bytes=" prefix: {1000, -1} gives "1000-" and {0, 499}
    // gives "0-499".
    QByteArray text = QByteArray::number(r.from) + '-';
    if (r.to >= 0)
        text += QByteArray::number(r.to);
    return text;
}

// Frees a whole list, so header lists and the cookie list handed out by libcurl are released on
// every return path.
struct SlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

}  // namespace

// ---- HttpSession ----------------------------------------------------------

struct HttpSession::Impl {
    // One share handle per session; each client of the session attaches it again in
    // applyCommonOptions after every reset.
    CURLSH *share = nullptr;
    // One mutex per kind of shared data, indexed by curl_lock_data, so a cookie lookup does not
    // wait on the connection pool.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    // The access kind is ignored: shared and exclusive requests both take the mutex.
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *user)
    {
        static_cast<Impl *>(user)->locks[size_t(data)].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *user)
    {
        static_cast<Impl *>(user)->locks[size_t(data)].unlock();
    }
};

HttpSession::HttpSession() : d(std::make_unique<Impl>())
{
    globalInit();
    d->share = curl_share_init();
    curl_share_setopt(d->share, CURLSHOPT_LOCKFUNC, &Impl::lock);
    curl_share_setopt(d->share, CURLSHOPT_UNLOCKFUNC, &Impl::unlock);
    curl_share_setopt(d->share, CURLSHOPT_USERDATA, d.get());
    // Each kind named with CURLSHOPT_SHARE is then kept in the share handle, not in each easy
    // handle.
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

HttpSession::~HttpSession()
{
    // Clients hold the session through shared_ptr and clean up their easy handle before releasing
    // it, so no easy handle still uses the share here.
    curl_share_cleanup(d->share);
}

void *HttpSession::nativeHandle() const
{
    return d->share;
}

// ---- HttpClient -----------------------------------------------------------

struct HttpClient::Impl {
    // Reused for every request so its connections and cookies carry over; only resetConnections
    // replaces it.
    CURL *easy = nullptr;
    std::shared_ptr<HttpSession> session;
    HeaderList defaults;
    // libcurl writes its detailed message here during a transfer; as an Impl member it lives as
    // long as the handle.
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};

    void applyCommonOptions()
    {
        // curl_easy_reset clears every option set by the previous request but keeps the handle's
        // open connections, caches and cookies, so each send starts from these settings alone.
        curl_easy_reset(easy);
        if (session)
            curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH *>(session->nativeHandle()));
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // cookie engine on, in memory only
        // Without it libcurl may use signals for name-lookup time-outs, which does not work with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // An empty proxy name turns proxies off, the environment's included.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 makes libcurl check that the certificate names the host.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray ca = QFile::encodeName(caBundlePath());
        if (!ca.isEmpty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, ca.constData());  // copied by libcurl
        // Pointed here again after every reset, and emptied so a message from an earlier request
        // is not read as this one's.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer.data());
        errorBuffer[0] = '\0';
    }
};

QString caBundlePath()
{
    return AppConfig::value(Setting::CaBundle);
}

HttpClient::HttpClient() : HttpClient(nullptr) {}

HttpClient::HttpClient(std::shared_ptr<HttpSession> session) : d(std::make_unique<Impl>())
{
    globalInit();
    d->easy = curl_easy_init();
    d->session = std::move(session);
    d->applyCommonOptions();
}

HttpClient::~HttpClient()
{
    // Runs before d releases the session, so the share handle is never cleaned up while this
    // handle is attached.
    curl_easy_cleanup(d->easy);
}

void HttpClient::setDefaultHeaders(const HeaderList &headers)
{
    d->defaults = headers;
}

const HeaderList &HttpClient::defaultHeaders() const
{
    return d->defaults;
}

Response HttpClient::send(const Request &request)
{
    Response response;
    CURL *easy = d->easy;
    // Without this the previous request's method, headers and callbacks would stay set on the
    // handle.
    d->applyCommonOptions();

    // Lives on this stack frame; the callbacks get its address, so it must outlive
    // curl_easy_perform.
    Transfer transfer;
    transfer.request = &request;
    transfer.response = &response;
    transfer.easy = easy;

    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());

    // Headers: defaults first unless the request names the same header.
    Slist headers;
    // An empty value becomes "Name;", libcurl's form for sending a header with no value, where
    // "Name:" would remove it; release and reset keep the list owned while curl_slist_append
    // returns its new head.
    auto addHeader = [&](const QByteArray &name, const QByteArray &value) {
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    };
    auto listed = [&](const QByteArray &name) {
        for (const auto &h : request.headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // One Content-Type only: a header the request names itself wins over the body's type.
    const bool bodyType = request.method == Method::Post && !request.contentType.isEmpty() && !listed("Content-Type");
    auto requestHas = [&](const QByteArray &name) {
        return listed(name) || (bodyType && name.compare("Content-Type", Qt::CaseInsensitive) == 0);
    };
    for (const auto &h : d->defaults)
        if (!requestHas(h.first))
            addHeader(h.first, h.second);
    for (const auto &h : request.headers)
        addHeader(h.first, h.second);
    if (bodyType)
        addHeader("Content-Type", request.contentType);
    // No "Expect: 100-continue" round trip for larger posts.
    if (request.method == Method::Post)
        headers.reset(curl_slist_append(headers.release(), "Expect:"));
    // libcurl keeps only a pointer to this list, so it must live until perform returns; it is
    // freed when headers leaves scope, after the handle is pointed away from it.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());

    switch (request.method) {
    case Method::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case Method::Head:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    case Method::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is set first because COPYPOSTFIELDS copies that many bytes; without it libcurl
        // would measure the body with strlen and stop at the first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.constData());
        break;
    }

    // With following off, a 3xx answer comes back as the response itself.
    const bool follow = request.followRedirects && request.method != Method::Post;
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    if (follow) {
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttpUrl(request.url) ? "http,https" : "https");
    }

    QByteArray range;
    if (request.range) {
        range = rangeText(*request.range);
        curl_easy_setopt(easy, CURLOPT_RANGE, range.constData());
    }

    if (request.receiveBufferBytes > 0)
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, request.receiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    // libcurl fails the transfer when it runs below lowSpeedLimit bytes per second for
    // lowSpeedTime seconds; the defaults are 1 byte per second for 60 s.
    if (request.lowSpeedTime.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(request.lowSpeedTime.count()));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedLimit);
    }
    if (request.totalTimeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.totalTimeout.count()));

    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    // Without this libcurl never calls onProgress, so cancel, stopWhen and the idle time-out would
    // never run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(easy);

    // Read whatever the outcome, so a failed or aborted transfer still reports the last status,
    // URL and redirect count.
    long status = 0;
    if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status)
        response.status = status;
    char *effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        response.effectiveUrl = QString::fromUtf8(effective);
    long redirects = 0;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK)
        response.redirectCount = int(redirects);

    if (code == CURLE_OK) {
        // An empty body still counts as the answer's start.
        deliverHead(transfer);
        // The deliverHead call above can run onHead for the first time and be refused, which turns
        // a finished transfer into Aborted.
        if (transfer.abortedByCallback) {
            response.error = Error::Aborted;
            response.errorText = QStringLiteral("aborted by the receiver");
        }
    } else if (transfer.tooLarge) {
        response.error = Error::TooLarge;
        response.errorText = QStringLiteral("answer larger than %1 bytes").arg(request.maxBodyBytes);
    } else if (transfer.abortedByCallback) {
        response.error = Error::Aborted;
        response.errorText = QStringLiteral("aborted by the receiver");
    } else if (transfer.idleTimedOut) {
        response.error = Error::Timeout;
        response.errorText = QStringLiteral("no data for %1 ms").arg(request.idleTimeout.count());
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = Error::Cancelled;
        response.errorText = QStringLiteral("cancelled");
    } else {
        response.error = mapError(code);
        // libcurl's detailed message when it wrote one for this transfer, else the generic text
        // for the code.
        const char *detail = d->errorBuffer[0] ? d->errorBuffer.data() : curl_easy_strerror(code);
        response.errorText = QString::fromUtf8(detail);
    }
    // The handle must not point at this request's objects once we return.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    return response;
}

Response HttpClient::get(const QString &url)
{
    Request r;
    r.url = url;
    return send(r);
}

Response HttpClient::postForm(const QString &url, const QList<std::pair<QString, QString>> &pairs)
{
    Request r;
    r.method = Method::Post;
    r.url = url;
    r.setForm(pairs);
    return send(r);
}

QStringList HttpClient::cookies() const
{
    QStringList out;
    curl_slist *list = nullptr;
    if (curl_easy_getinfo(d->easy, CURLINFO_COOKIELIST, &list) != CURLE_OK)
        return out;
    // libcurl hands out a new list that the caller must free; owner frees it on every return.
    Slist owner(list);
    for (curl_slist *p = list; p; p = p->next)
        out.append(QString::fromUtf8(p->data));
    return out;
}

void HttpClient::addCookie(const QString &line)
{
    const QByteArray text = line.toUtf8();
    curl_easy_setopt(d->easy, CURLOPT_COOKIELIST, text.constData());
}

void HttpClient::clearCookies()
{
    // "ALL" erases every cookie in the store this handle uses, the session's when it shares one.
    curl_easy_setopt(d->easy, CURLOPT_COOKIELIST, "ALL");
}

void HttpClient::resetConnections()
{
    // A fresh handle keeps the cookies only through a shared session, so
    // carry them over by hand.
    const QStringList kept = cookies();
    // Cookies are read before this because cleaning up the handle discards its cookie store and
    // closes its own connections.
    curl_easy_cleanup(d->easy);
    d->easy = curl_easy_init();
    // Attaches the session's share again, so a shared client keeps the session's pool and cookies.
    d->applyCommonOptions();
    for (const QString &c : kept)
        addCookie(c);
}

// ---- types ----------------------------------------------------------------

void Request::setForm(const QList<std::pair<QString, QString>> &pairs)
{
    // send() uses contentType only for a POST.
    body = formEncode(pairs);
    contentType = "application/x-www-form-urlencoded";
}

std::optional<QByteArray> Response::header(QByteArrayView name) const
{
    // The first match wins; later headers of the same name are not returned.
    for (const auto &h : headers)
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return std::nullopt;
}

QByteArray Response::charset() const
{
    const auto type = header("Content-Type");
    if (!type)
        return {};
    // Example: `text/html; Charset="UTF-8"` gives "utf-8"; mid(8) skips the eight characters of
    // "charset=".
    for (const QByteArray &part : type->split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray v = p.mid(8).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v.toLower();
        }
    }
    return {};
}

QString errorName(Error error)
{
    switch (error) {
    case Error::None: return QStringLiteral("none");
    case Error::BadUrl: return QStringLiteral("bad url");
    case Error::Connect: return QStringLiteral("connect");
    case Error::Timeout: return QStringLiteral("timeout");
    case Error::Tls: return QStringLiteral("tls");
    case Error::Transfer: return QStringLiteral("transfer");
    case Error::TooManyRedirects: return QStringLiteral("too many redirects");
    case Error::TooLarge: return QStringLiteral("too large");
    case Error::Aborted: return QStringLiteral("aborted");
    case Error::Cancelled: return QStringLiteral("cancelled");
    case Error::Other: return QStringLiteral("other");
    }
    // Reached only for a value outside the enum, giving an empty name.
    return {};
}

}  // namespace kora::http
