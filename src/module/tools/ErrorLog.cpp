/*
 * Turns an exception into a report: the text is built from the trace, printed, and appended to the
 * run log. A JSON object holds the last line, the full text and a fixed file path. It is encrypted
 * and sent through HttpAjax's threaded request unless another upload happened within 10 seconds by
 * clock_. The clock can be replaced with setClock, and the HttpAjax client is made only at the
 * first upload.
 */
#include "module/tools/ErrorLog.h"

#include "kit/core/PathJoin.h"
#include "kit/core/PyJson.h"
#include "kit/core/Console.h"
#include "module/tools/Encryptor.h"
#include "module/tools/HttpAjax.h"
#include "module/tools/RunLogger.h"
#include "platform/Processes.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

ErrorLogUp::ErrorLogUp()
    : clock_([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
{
}

ErrorLogUp::~ErrorLogUp() = default;

void ErrorLogUp::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

HttpAjax &ErrorLogUp::client()
{
    // Made at the first upload, once the run mode (and with it the API base URL) is known.
    if (!httpajax_)
        httpajax_ = std::make_unique<HttpAjax>();
    return *httpajax_;
}

QString ErrorLogUp::extract_error_message(const QString &e)
{
    // A text ending in '\n' splits with an empty last piece, which is dropped: "a\nB: c\n" gives
    // "B: c". Empty input gives an empty result.
    QStringList lines = e.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty() && e.endsWith(u'\n'))
        lines.removeLast();
    QString last = lines.isEmpty() ? QString() : lines.last();
    if (last.endsWith(u'\r'))
        last.chop(1);
    return last;
}

QString ErrorLogUp::exceptionText(const QString &exc_type, const QString &exc_value, const QStringList &exc_traceback)
{
    QString e;
    for (const QString &line : exc_traceback)
        e += line + u'\n';
    e += exc_type + QStringLiteral(": ") + exc_value + u'\n';
    return e;
}

QString ErrorLogUp::reportFile()
{
    return kora::joinPath(platform::currentProgramFolder(), {QStringLiteral("module"), QStringLiteral("tools"), QStringLiteral("ErrorLog")});
}

QString ErrorLogUp::addException(const QString &exc_type, const QString &exc_value, const QStringList &exc_traceback,
                                 const QString &logid)
{
    const QString e = exceptionText(exc_type, exc_value, exc_traceback);
    kora::consoleLine(QStringLiteral("全局发生异常:\n") + e);
    if (!runLogger.set_logs(QStringLiteral("handle_stderr:\n") + e))
        kora::consoleLine(QStringLiteral("运行日志写入失败"));

    nlohmann::ordered_json report;
    report["error_message"] = extract_error_message(e).toStdString();
    report["e"] = e.toStdString();
    report["file"] = reportFile().toStdString();
    QString encrypted;
    try {
        encrypted = Encryptor.encrypt(kora::pyJsonText(report));
    } catch (const std::exception &ex) {
        kora::consoleLine(QStringLiteral("错误报告加密失败：") + QString::fromUtf8(ex.what()));
        // Nothing is uploaded and error_uptime stays as it was; the console line and the run-log
        // entry have already been written.
        return QString();
    }

    // error_uptime starts at 0, so with the default clock the first report is always sent. It
    // moves only on an upload, so the 10-second window counts from the last sent report. A report
    // inside the window is still returned encrypted.
    if (clock_() - error_uptime > 10.0) {
        error_uptime = clock_();
        kora::consoleLine(QStringLiteral("10秒内上传一次"));
        client().get_Thread_ajax(QStringLiteral("set/addErrorLog"),
                                 {{QStringLiteral("message_encrypt"), encrypted}, {QStringLiteral("logid"), logid}});
    } else {
        kora::consoleLine(QStringLiteral("不上传日志 未超过10秒"));
    }
    return encrypted;
}

ErrorLogUp &errorLogUp()
{
    static ErrorLogUp instance;
    return instance;
}

ErrorLogUp &toolUpLog = errorLogUp();
