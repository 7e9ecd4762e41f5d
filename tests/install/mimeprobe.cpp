// Prints the MIME type that shared-mime-info gives each file named on the
// command line, as "path<TAB>type", the way a file manager would see it
// (name and content). The install test points XDG_DATA_DIRS at the prefix.
#include <QMimeDatabase>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    const QMimeDatabase database;
    for (int i = 1; i < argc; ++i) {
        const QString type = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name();
        std::printf("%s\t%s\n", argv[i], qPrintable(type));
    }
    return 0;
}
