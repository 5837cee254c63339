// A second program on the same settings: "get SCOPE KEY" prints the value,
// "set SCOPE KEY VALUE" stores a text.
#include "module/common/utils/RegSetting.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QStringLiteral("get")) {
        toolRegSetting store(nullptr, args[2]);
        const QVariant value = store.getValue(args[3]);
        std::printf("%s", value.isValid() ? qUtf8Printable(value.toString()) : "<none>");
        return 0;
    }
    if (args.size() >= 5 && args[1] == QStringLiteral("set")) {
        toolRegSetting store(nullptr, args[2]);
        store.setValue(args[3], args[4]);
        return 0;
    }
    return 2;
}
