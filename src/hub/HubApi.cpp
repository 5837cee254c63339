/*
 * Talks to the hub's JSON API, making one client per request. Each call builds its address from
 * the endpoint read once at construction and sends a GET, or the POST for login. The response then
 * passes through readAnswer or getListing, which first reject an incomplete transfer and then
 * apply checkAnswer's order: HTTP status, then a JSON object, then Code 200. Listing answers go
 * through a separate parser that returns the file records directly. requireNewPage lets a caller
 * walking dataset pages stop when the hub repeats a page.
 */
#include "hub/HubApi.h"

#include "hub/HubConfig.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RepoPaths.h"
#include "kit/core/JsonParse.h"
#include "kit/core/PyJson.h"

#include <QUrl>

namespace hub {
namespace {

// Caps every answer body, listings included, at 64 MiB.
constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;

kora::http::Request jsonRequest(const QString &url, const Headers &headers)
{
    kora::http::Request request;
    request.url = url;
    request.headers = headers;
    // Redirects are followed, and both the connect limit and the low-speed limit are 60 seconds.
    request.followRedirects = true;
    request.maxBodyBytes = kMaxAnswerBytes;
    request.connectTimeout = std::chrono::seconds(60);
    request.lowSpeedTime = std::chrono::seconds(60);
    return request;
}

QString repoBase(const QString &endpoint, const QString &kind, const QString &owner, const QString &name)
{
    // Gives "<endpoint>/api/v1/<kind>/<owner>/<name>", with kind "models" for model calls and
    // "datasets" for dataset calls.
    return QStringLiteral("%1/api/v1/%2/%3/%4").arg(endpoint, kind, owner, name);
}


// A request named for messages by its method and path, never the hub's address.
QString requestName(const QString &url)
{
    return QStringLiteral("GET %1").arg(loggableUrl(url));
}

// The transfer's failure without the hub's host, which libcurl names in some texts.
QString transferFailure(const kora::http::Response &response, const QString &url)
{
    QString text = failureText(response);
    const QString host = QUrl(url).host();
    // An empty host is skipped, because replacing an empty text in a QString would insert the
    // replacement between every character.
    if (!host.isEmpty())
        text.replace(host, QStringLiteral("the hub"), Qt::CaseInsensitive);
    return text;
}

struct Envelope {
    bool object = false;
    bool hasCode = false;
    long long code = 0;
    QString message;
};

void checkAnswer(const kora::http::Response &response, const Envelope &answer, const QString &what)
{
    // Status is tested before the body, so a 404 reports its Message (empty when the body was not
    // JSON) rather than a JSON complaint. A 200 whose Code is, say, 401 is reported as refused,
    // and so is a missing Code.
    if (response.status >= 400)
        throw HubRequestError(QStringLiteral("%1 failed with HTTP status %2: %3")
                                  .arg(what, QString::number(response.status), answer.message),
                              response.status);
    if (!answer.object)
        throw HubRequestError(QStringLiteral("%1: the hub's answer is not JSON").arg(what), response.status);
    if (!answer.hasCode || answer.code != 200)
        throw HubRequestError(QStringLiteral("%1 refused: %2").arg(what, answer.message), response.status);
}

nlohmann::ordered_json readAnswer(const kora::http::Response &response, const QString &url, const QString &what)
{
    if (!response.completed())
        throw HubRequestError(QStringLiteral("%1 failed: %2").arg(what, transferFailure(response, url)));
    auto parsed = kora::parseJson(std::string_view(response.body.constData(), size_t(response.body.size())));
    // Text that does not parse becomes a null value, which checkAnswer reports as not JSON unless
    // the status has already failed.
    nlohmann::ordered_json answer = parsed ? std::move(*parsed) : nlohmann::ordered_json();
    Envelope envelope;
    envelope.object = answer.is_object();
    if (envelope.object && answer.contains("Message") && answer["Message"].is_string())
        envelope.message = QString::fromStdString(answer["Message"].get<std::string>());
    // Only an integer Code counts; a Code sent as text leaves hasCode false, and the answer is
    // refused.
    if (envelope.object && answer.contains("Code") && answer["Code"].is_number_integer()) {
        envelope.hasCode = true;
        envelope.code = answer["Code"].get<long long>();
    }
    checkAnswer(response, envelope, what);
    return answer;
}

}  // namespace

HubApi::HubApi() : endpoint_(get_endpoint()) {}

kora::http::Response HubApi::get(const QString &url, const CookieJar &cookies, const Headers &headers)
{
    // A new client is made for each request from the given cookies.
    auto client = makeClient(cookies);
    return client->send(jsonRequest(url, headers));
}

nlohmann::ordered_json HubApi::getJson(const QString &url, const CookieJar &cookies, const Headers &headers)
{
    return readAnswer(get(url, cookies, headers), url, requestName(url));
}

Listing HubApi::getListing(const QString &url, const CookieJar &cookies, const Headers &headers)
{
    const QString what = requestName(url);
    kora::http::Response response = get(url, cookies, headers);
    if (!response.completed())
        throw HubRequestError(QStringLiteral("%1 failed: %2").arg(what, transferFailure(response, url)));
    // parseListingAnswer yields both the envelope fields for checkAnswer and the file records, so
    // the body is parsed only once.
    ListingAnswer answer = parseListingAnswer(response.body);
    response.body = QByteArray();  // the listing's text is not kept beside its records
    checkAnswer(response, {answer.json, answer.hasCode, answer.code, answer.message}, what);
    // A successful envelope with no file list is still an error, so callers never receive an empty
    // listing in its place.
    if (!answer.hasFiles)
        throw HubRequestError(QStringLiteral("%1: the hub's listing holds no file list").arg(what));
    return std::move(answer.files);
}

std::pair<QString, CookieJar> HubApi::login(const QString &accessToken)
{
    // Login starts from an empty cookie jar; the cookies returned are whatever the client holds
    // after the exchange.
    auto client = makeClient({});
    kora::http::Request request = jsonRequest(endpoint_ + QStringLiteral("/api/v1/login"), {});
    request.method = kora::http::Method::Post;
    request.contentType = "application/json";
    request.body = QByteArray::fromStdString(
        kora::pyJsonDump(nlohmann::ordered_json{{"AccessToken", accessToken.toStdString()}}));
    const auto answer = readAnswer(client->send(request), request.url, QStringLiteral("hub login"));
    QString token;
    // A missing or non-text Data.AccessToken yields an empty token rather than an error.
    const auto &data = answer.contains("Data") ? answer["Data"] : nlohmann::ordered_json();
    if (data.is_object() && data.contains("AccessToken") && data["AccessToken"].is_string())
        token = QString::fromStdString(data["AccessToken"].get<std::string>());
    return {token, client->cookies()};
}

nlohmann::ordered_json HubApi::get_valid_revision_detail(const QString &model_id, const QString &revision,
                                                         const CookieJar &cookies)
{
    const auto [owner, name] = model_id_to_group_owner_name(model_id);
    const QString url =
        repoBase(endpoint_, QStringLiteral("models"), owner, name) + QStringLiteral("/revisions?Revision=") + quotePlus(revision);
    const auto answer = getJson(url, cookies);
    const auto &data = answer.contains("Data") ? answer["Data"] : nlohmann::ordered_json();
    // The Revision must be a non-empty text, which lets get_valid_revision read it without further
    // checks; CreatedAt is copied as given, or null when absent.
    if (!data.is_object() || !data.contains("Revision") || !data["Revision"].is_string() ||
        data["Revision"].get<std::string>().empty())
        throw HubRequestError(QStringLiteral("the hub named no revision of %1").arg(model_id));
    nlohmann::ordered_json detail = {{"Revision", data["Revision"]}};
    detail["CreatedAt"] = data.contains("CreatedAt") ? data["CreatedAt"] : nlohmann::ordered_json();
    return detail;
}

QString HubApi::get_valid_revision(const QString &model_id, const QString &revision, const CookieJar &cookies)
{
    return QString::fromStdString(get_valid_revision_detail(model_id, revision, cookies)["Revision"].get<std::string>());
}

Listing HubApi::get_model_files(const QString &model_id, const QString &revision, bool recursive,
                                const CookieJar &cookies, const Headers &headers)
{
    const auto [owner, name] = model_id_to_group_owner_name(model_id);
    const QString url = repoBase(endpoint_, QStringLiteral("models"), owner, name) +
                        QStringLiteral("/repo/files?Revision=%1&Recursive=%2")
                            .arg(quotePlus(revision), recursive ? QStringLiteral("true") : QStringLiteral("false"));
    return getListing(url, cookies, headers);
}

Listing HubApi::list_repo_tree(const QString &dataset_name, const QString &namespace_, const QString &revision,
                               const QString &root_path, bool recursive, int page_number, int page_size,
                               const CookieJar &cookies)
{
    const QString url = repoBase(endpoint_, QStringLiteral("datasets"), namespace_, dataset_name) +
                        QStringLiteral("/repo/tree?Revision=%1&Root=%2&Recursive=%3&PageNumber=%4&PageSize=%5")
                            .arg(quotePlus(revision), quotePlus(root_path),
                                 recursive ? QStringLiteral("true") : QStringLiteral("false"),
                                 QString::number(page_number), QString::number(page_size));
    return getListing(url, cookies);
}

QString HubApi::get_dataset_file_url(const QString &file_name, const QString &dataset_name, const QString &namespace_,
                                     const QString &revision)
{
    // Only the first three arguments are checked; an empty revision is sent as an empty Revision
    // parameter.
    if (file_name.isEmpty() || dataset_name.isEmpty() || namespace_.isEmpty())
        throw InvalidParameter(QStringLiteral("dataset file address needs a file, a dataset and a namespace"));
    return repoBase(endpoint_, QStringLiteral("datasets"), namespace_, dataset_name) +
           QStringLiteral("/repo?Revision=%1&FilePath=%2").arg(quotePlus(revision), quotePlus(file_name));
}

void requireNewPage(const Listing &page, const std::optional<Listing> &previous, int pageNumber)
{
    // The first page and any empty page always pass; for example, page 3 repeating page 2's
    // entries raises an error naming 3 and 2.
    if (previous && !page.isEmpty() && page.sameEntries(*previous))
        throw HubRequestError(QStringLiteral("the hub answered dataset page %1 with the entries of page %2")
                                  .arg(pageNumber)
                                  .arg(pageNumber - 1));
}

}  // namespace hub
