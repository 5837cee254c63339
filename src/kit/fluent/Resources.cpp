#include "kit/fluent/Resources.h"

#include <QCoreApplication>
#include <QtGlobal>

static void registerFluentResources()
{
    Q_INIT_RESOURCE(fluent);
}

// Register at start too, so code that loads ":/fluent/..." paths by itself
// finds them.
Q_COREAPP_STARTUP_FUNCTION(registerFluentResources)

namespace fluent {

void initResources()
{
    static const bool done = (registerFluentResources(), true);
    Q_UNUSED(done);
}

}  // namespace fluent
