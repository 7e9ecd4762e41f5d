#pragma once
// Whether another program can replace a file that this process holds open
// (with every kind of sharing) by renaming a new file over it, as a saving
// program does: POSIX systems and Windows 10 on NTFS can; Wine, and Windows
// file systems without POSIX rename semantics, cannot. Tests in which
// another program saves over an open save skip where it cannot.
#include <string>

bool anOpenFileCanBeReplaced(const std::string& folder);
