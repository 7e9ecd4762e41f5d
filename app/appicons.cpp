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
#ifdef VESK_PNG_ICON_SIZES
    // Renderings at fixed sizes where the Qt in use draws no SVG.
    QIcon icon;
    for (const int size : {VESK_PNG_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
#else
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
#endif
}
