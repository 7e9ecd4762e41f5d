#pragma once
// The recent-file list of the File menu: the last opened saves, newest first,
// kept in the application's settings (section "Recent File List", keys
// File1..FileN).
#include <QStringList>

class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4);

    const QStringList& files() const { return files_; }
    int size() const { return size_; }
    // Puts path at the top (moving it when present) and drops what no longer fits.
    void add(const QString& path);
    void remove(const QString& path);

    void read();
    void write() const;

private:
    int size_;
    QStringList files_;
};
