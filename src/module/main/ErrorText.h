#pragma once
// An exception as the error reports write it: its kind, its text and the
// chain of operations it went through, with the login token masked.
#include <QString>
#include <QStringList>

#include <exception>

namespace kora {

struct ErrorText {
    QString type;
    QString value;
    QStringList trace;
};

// Describes the exception; where names the operation that was running.
ErrorText describeException(const std::exception_ptr &error, const QString &where);
// The text with the login token and every remembered secret masked.
QString withoutSecrets(const QString &text);
// A secret that no report may carry (the token handed over at start).
void rememberSecret(const QString &secret);
// A report about a toolkit object that is already gone.
bool isDeletedObjectError(const QString &type, const QString &value);

}  // namespace kora
