#include "hub/HubApi.h"

#include "hub/HubConfig.h"
#include "hub/HubErrors.h"
#include "hub/HubLog.h"
#include "hub/RepoPaths.h"
#include "kit/core/PyJson.h"

namespace hub {
namespace {

constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;

kora::http::Request jsonRequest(const QString &url, const Headers &headers)
{
    kora::http::Request request;
    request.url = url;
    request.headers = headers;
    request.followRedirects = true;
    request.maxBodyBytes = kMaxAnswerBytes;
    request.connectTimeout = std::chrono::seconds(60);
    request.lowSpeedTime = std::chrono::seconds(60);
    return request;
}

QString repoBase(const QString &endpoint, const QString &kind, const QString &owner, const QString &name)
{
    return QStringLiteral("%1/api/v1/%2/%3/%4").arg(endpoint, kind, owner, name);
}

}  // namespace

HubApi::HubApi() : endpoint_(get_endpoint()) {}

nlohmann::ordered_json HubApi::readAnswer(const kora::http::Response &response, const QString &what)
{
    if (!response.completed())
        throw HubRequestError(QStringLiteral("%1 failed: %2").arg(what, failureText(response)));
    auto answer = nlohmann::ordered_json::parse(response.body.constData(),
                                                response.body.constData() + response.body.size(), nullptr, false);
    QString message;
    if (answer.is_object() && answer.contains("Message") && answer["Message"].is_string())
        message = QString::fromStdString(answer["Message"].get<std::string>());
    if (response.status >= 400)
        throw HubRequestError(QStringLiteral("%1 failed with HTTP status %2: %3").arg(what, QString::number(response.status), message),
                              response.status);
    if (!answer.is_object())
        throw HubRequestError(QStringLiteral("%1: the hub's answer is not JSON").arg(what), response.status);
    if (!answer.contains("Code") || !answer["Code"].is_number_integer() || answer["Code"].get<long long>() != 200)
        throw HubRequestError(QStringLiteral("%1 refused: %2").arg(what, message), response.status);
    return answer;
}

nlohmann::ordered_json HubApi::getJson(const QString &url, const CookieJar &cookies, const Headers &headers)
{
    auto client = makeClient(cookies);
    return readAnswer(client->send(jsonRequest(url, headers)), QStringLiteral("GET %1").arg(url));
}

std::pair<QString, CookieJar> HubApi::login(const QString &accessToken)
{
    auto client = makeClient({});
    kora::http::Request request = jsonRequest(endpoint_ + QStringLiteral("/api/v1/login"), {});
    request.method = kora::http::Method::Post;
    request.contentType = "application/json";
    request.body = QByteArray::fromStdString(
        kora::pyJsonDump(nlohmann::ordered_json{{"AccessToken", accessToken.toStdString()}}));
    const auto answer = readAnswer(client->send(request), QStringLiteral("hub login"));
    QString token;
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

QList<Entry> filesOf(const nlohmann::ordered_json &answer)
{
    const auto &data = answer.contains("Data") ? answer["Data"] : nlohmann::ordered_json();
    if (!data.is_object() || !data.contains("Files") || !(data["Files"].is_array() || data["Files"].is_null()))
        throw HubRequestError(QStringLiteral("the hub's listing holds no file list"));
    QList<Entry> entries;
    if (data["Files"].is_array())
        for (const auto &entry : data["Files"])
            entries.append(entry);
    return entries;
}

QList<Entry> HubApi::get_model_files(const QString &model_id, const QString &revision, bool recursive,
                                     const CookieJar &cookies, const Headers &headers)
{
    const auto [owner, name] = model_id_to_group_owner_name(model_id);
    const QString url = repoBase(endpoint_, QStringLiteral("models"), owner, name) +
                        QStringLiteral("/repo/files?Revision=%1&Recursive=%2")
                            .arg(quotePlus(revision), recursive ? QStringLiteral("true") : QStringLiteral("false"));
    return filesOf(getJson(url, cookies, headers));
}

nlohmann::ordered_json HubApi::list_repo_tree(const QString &dataset_name, const QString &namespace_,
                                              const QString &revision, const QString &root_path, bool recursive,
                                              int page_number, int page_size, const CookieJar &cookies)
{
    const QString url = repoBase(endpoint_, QStringLiteral("datasets"), namespace_, dataset_name) +
                        QStringLiteral("/repo/tree?Revision=%1&Root=%2&Recursive=%3&PageNumber=%4&PageSize=%5")
                            .arg(quotePlus(revision), quotePlus(root_path),
                                 recursive ? QStringLiteral("true") : QStringLiteral("false"),
                                 QString::number(page_number), QString::number(page_size));
    auto answer = getJson(url, cookies);
    filesOf(answer);  // a page without a file list is refused here
    return answer;
}

QString HubApi::get_dataset_file_url(const QString &file_name, const QString &dataset_name, const QString &namespace_,
                                     const QString &revision)
{
    if (file_name.isEmpty() || dataset_name.isEmpty() || namespace_.isEmpty())
        throw InvalidParameter(QStringLiteral("dataset file address needs a file, a dataset and a namespace"));
    return repoBase(endpoint_, QStringLiteral("datasets"), namespace_, dataset_name) +
           QStringLiteral("/repo?Revision=%1&FilePath=%2").arg(quotePlus(revision), quotePlus(file_name));
}

}  // namespace hub
