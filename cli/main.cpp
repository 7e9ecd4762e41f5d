// vesk-save: the command-line tool on the editor's core. See vesksave.h and
// --help.
#include "pathtext.h"
#include "rplatform.h"
#include "stringtable.h"
#include "vesksave.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {
// Writes all of bytes to standard output; false with the system error set when the
// output does not take them (a full disk, a closed pipe).
bool writeAll(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int64_t n = platform::writeFile(platform::standardOutput(), p, size_t(left));
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}
}  // namespace

int main(int argc, char* argv[])
{
    // A reader that stops early (vesk-save dump X | head -1) is answered by
    // EPIPE on the write, not by a signal that kills the tool.
    platform::ignoreBrokenPipe();
    installStringTable();
    QCoreApplication app(argc, argv);
    // The result is collected and written at the end, so that a failed write
    // is seen and reported instead of being lost in a stream's buffer. It is
    // UTF-8, except for the file names that list -z prints as their own
    // bytes: the path encoding gives both.
    QString result;
    QTextStream out(&result, QIODevice::WriteOnly);
    QTextStream err(stderr);
    const int status = cli::runVeskSave(programArguments(argc, argv), out, err);
    out.flush();
    if (!writeAll(qtToPath(result))) {
        // A closed pipe is the reader's choice and needs no message.
        const int error = platform::lastError();
        if (platform::errorKind(error) != platform::ErrorKind::brokenPipe)
            std::fprintf(stderr, "vesk-save: stdout: %s\n", std::strerror(error));
        return 1;
    }
    return status;
}
