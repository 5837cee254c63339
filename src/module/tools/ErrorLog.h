#pragma once
// Error reports of unhandled exceptions: printed, appended to the run log,
// encrypted and uploaded with "set/addErrorLog" at most once every 10
// seconds. addException never fails back into its caller.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class HttpAjax;

class ErrorLogUp {
public:
    // Wall-clock seconds since 1970 with fraction.
    using Clock = std::function<double()>;

    ErrorLogUp();
    ~ErrorLogUp();

    // type and value of the exception, trace the call chain (outermost
    // first, one line each); returns the encrypted report (empty only when no
    // encryption key is configured).
    QString addException(const QString &exc_type, const QString &exc_value, const QStringList &exc_traceback,
                         const QString &logid);

    // The last line of e, without its line break.
    static QString extract_error_message(const QString &e);
    // The exception text: the trace lines, then "type: value", each ended by a line break.
    static QString exceptionText(const QString &exc_type, const QString &exc_value, const QStringList &exc_traceback);
    // The fixed "file" member of every report.
    static QString reportFile();

    double error_uptime = 0;

    void setClock(Clock clock);

private:
    HttpAjax &client();

    Clock clock_;
    std::unique_ptr<HttpAjax> httpajax_;
};

ErrorLogUp &errorLogUp();
extern ErrorLogUp &toolUpLog;
