#pragma once
// Where the programs find their settings file VeskSaveEditor.ini: beside the
// program (a portable copy keeps working), then in the data folder of the
// installation the program belongs to (<program's folder>/../share/VeskSaveEditor/
// for an install into any prefix), then in the XDG data folders
// (~/.local/share/VeskSaveEditor/, then each folder of XDG_DATA_DIRS).
#include <QString>
#include <QStringList>

struct SettingsLocation {
    QString file;          // the first candidate that is a readable file; empty when none is
    QStringList searched;  // every candidate, in the order they were tried
};

// Looks for the settings file; works before any Q*Application exists.
SettingsLocation findSettingsFile();

// "The settings file was not found" with the places searched, one a line.
QString settingsNotFoundMessage(const SettingsLocation& location);
