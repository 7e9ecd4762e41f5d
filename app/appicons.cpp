#include "appicons.h"

// The compiled resources sit in a static library; naming their initialiser
// here makes the linker keep them.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon appIcon(const QString& name)
{
    static const bool initialised = (initIconResources(), true);
    (void)initialised;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}
