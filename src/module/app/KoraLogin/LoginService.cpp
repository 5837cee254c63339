/*
 * Builds and sends the login program's requests to the service. The current time is turned into a
 * decimal text used both as a form field and inside the User-Agent. JSON objects from the service
 * become ordered form pairs, and the token field can be set or removed in place. Each request goes
 * through its own HttpClient with limits taken from LoginTimeouts, and the response is folded into
 * a small reply struct. No state is kept between calls.
 */
#include "module/app/KoraLogin/LoginService.h"

#include "kit/core/PyJson.h"
#include "kit/http/HttpClient.h"

namespace kora::login {

double unixSeconds()
{
    using namespace std::chrono;
    // Microseconds are divided by 1e6, so the fraction has at most six decimal places.
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

QString timeText(double seconds)
{
    return QString::fromStdString(pyJsonFloat(seconds));
}

http::HeaderList serviceHeaders(double seconds)
{
    // The time fills the version slot: at 1765850000.25 the agent reads
    // "...Vers:1765850000.25)...".
    const QByteArray agent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64; KoraAI PC Tools Vers:"
                             + timeText(seconds).toLatin1()
                             + ") AppleWebKit/537.36 (KHTML, like Gecko) Chrome/103.0.0.0 Safari/537.36";
    return {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", agent}};
}

std::optional<QString> formFieldText(const nlohmann::ordered_json &value)
{
    using nlohmann::detail::value_t;
    switch (value.type()) {
    // Null and discarded values yield nothing, so formFieldsOf drops those members.
    case value_t::null:
    case value_t::discarded:
        return std::nullopt;
    case value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case value_t::number_integer:
        // Signed and unsigned integers are each read as their own type.
        return QString::number(value.get<std::int64_t>());
    case value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case value_t::number_float:
        return QString::fromStdString(pyJsonFloat(value.get<double>()));
    default:
        // Arrays and objects are dumped without indentation; non-ASCII text is kept as it is, and
        // invalid UTF-8 is replaced rather than thrown on.
        return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
    }
}

FormPairs formFieldsOf(const nlohmann::ordered_json &object)
{
    FormPairs fields;
    // A value that is not an object gives an empty list.
    if (!object.is_object())
        return fields;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const std::optional<QString> text = formFieldText(it.value()))
            fields.append({QString::fromStdString(it.key()), *text});
    return fields;
}

void putToken(FormPairs &fields, const std::optional<QString> &token)
{
    const QString name = QStringLiteral("token");
    // Only the first "token" field is changed: [a, token=x, token=y] with token "t" becomes [a,
    // token=t, token=y], and without a token it becomes [a, token=y].
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].first != name)
            continue;
        if (token)
            fields[i].second = *token;
        else
            fields.removeAt(i);
        return;
    }
    if (token)
        fields.append({name, *token});
}

ServiceReply postForm(const QString &url, const FormPairs &fields, const http::HeaderList &headers,
                      const LoginTimeouts &timeouts, std::chrono::milliseconds total)
{
    http::Request request;
    request.method = http::Method::Post;
    request.url = url;
    request.headers = headers;
    request.setForm(fields);
    request.connectTimeout = timeouts.connect;
    request.idleTimeout = timeouts.noData;
    request.totalTimeout = total;
    request.maxBodyBytes = timeouts.maxBodyBytes;
    http::HttpClient client;
    const http::Response response = client.send(request);
    ServiceReply reply;
    // Checks run in order: transport failure, then a status other than 200, then an empty body;
    // only the first sets transportError.
    if (!response.completed()) {
        reply.transportError = true;
        // The error's name is used when the client gave no error text.
        reply.error = response.errorText.isEmpty() ? http::errorName(response.error) : response.errorText;
    } else if (response.status != 200) {
        reply.error = QStringLiteral("status %1").arg(response.status);
    } else if (response.body.isEmpty()) {
        reply.error = QStringLiteral("empty answer");
    } else {
        reply.answer = QString::fromUtf8(response.body);
    }
    return reply;
}

PictureReply getPicture(const QString &url, const LoginTimeouts &timeouts, std::chrono::milliseconds total)
{
    http::Request request;
    request.url = url;
    request.followRedirects = true;
    request.connectTimeout = timeouts.connect;
    request.idleTimeout = timeouts.noData;
    // A zero or negative total falls back to pictureTotal.
    request.totalTimeout = total > std::chrono::milliseconds::zero() ? total : timeouts.pictureTotal;
    request.maxBodyBytes = timeouts.maxBodyBytes;
    http::HttpClient client;
    const http::Response response = client.send(request);
    PictureReply reply;
    if (!response.completed())
        reply.error = response.errorText.isEmpty() ? http::errorName(response.error) : response.errorText;
    else
        reply.bytes = response.body;
    return reply;
}

}  // namespace kora::login
