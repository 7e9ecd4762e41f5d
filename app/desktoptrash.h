#pragma once
// Moves a file into the desktop's trash (the freedesktop.org trash on Linux),
// from where the user can restore it.
#include <QString>

// True when the file is in the trash now. False when there is no usable
// trash for it; the file is then where it was.
bool moveFileToDesktopTrash(const QString& path);
