#pragma once
#include <QString>

#include <stdexcept>

namespace fluent {

// Asked for a navigation item or route that is not registered.
class RouteKeyError : public std::runtime_error
{
public:
    explicit RouteKeyError(const QString &routeKey)
        : std::runtime_error(QStringLiteral("`%1` is illegal.").arg(routeKey).toStdString()),
          m_routeKey(routeKey)
    {
    }

    QString routeKey() const { return m_routeKey; }

private:
    QString m_routeKey;
};

}  // namespace fluent
