#include "module/views/pagedetail/DetailValues.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace pagedetail {

std::optional<double> requirementNumber(const nlohmann::ordered_json &value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    // Examples: " -1.5e3 " gives -1500, ".5" gives 0.5 and "5." gives 5, while "1,5", "" and "abc"
    // give nothing.
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QString text = QString::fromStdString(value.get<std::string>());
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

}  // namespace pagedetail
