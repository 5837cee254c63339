/*
 * Builds a child's environment from this process's own by removing every KORA_ variable the kind
 * may not keep, then setting extra over the result.
 */
#include "platform/ChildEnvironment.h"

#include "kit/core/SessionToken.h"

namespace platform {
namespace {

const QString kModuleKey = QStringLiteral("KORA_AES_KEY");

bool isOwnSetting(const QString &name)
{
    return name.startsWith(QLatin1String("KORA_"));
}

}  // namespace

QProcessEnvironment childEnvironment(ChildKind kind, const EnvironmentPairs &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a list taken before the loop, so the removals inside it do not disturb the
    // walk.
    for (const QString &name : env.keys()) {
        if (!isOwnSetting(name))
            continue;
        bool keep = false;
        switch (kind) {
        // For example, KORA_AES_KEY stays for OwnProgram and Module, while the session-token
        // variable stays for neither of them.
        case ChildKind::OwnProgram: keep = name != QLatin1String(kora::kSessionTokenVariable); break;
        case ChildKind::Module: keep = name == kModuleKey; break;
        case ChildKind::Outside: keep = false; break;
        }
        if (!keep)
            env.remove(name);
    }
    // Inserted after the filtering, so extra can bring back a removed variable such as the session
    // token, and it overrides any value of the same name.
    for (const auto &[name, value] : extra)
        env.insert(name, value);
    return env;
}

}  // namespace platform
