#include "kit/fluent/Resources.h"

#include <QtGlobal>

static void registerFluentResources()
{
    Q_INIT_RESOURCE(fluent);
}

namespace fluent {

void initResources()
{
    static const bool done = (registerFluentResources(), true);
    Q_UNUSED(done);
}

}  // namespace fluent
