#pragma once
// A settings file: INI sections of key=value entries, read at once (in code
// page 1251 or 866) and then only looked up by section and key. Nothing here
// keeps one for the whole program: a program reads its file and passes what
// it needs on.
#include "rcollection.h"
#include "rstring.h"

class rStream;

class rIniEntry : public rString {
public:
    explicit rIniEntry(const rString& key) : rString(key) {}
    rString value;
    bool quoted = false;
};

// Entries sorted by key without regard to case; the first of equal keys wins.
class rIniSection : public rStrings {
public:
    explicit rIniSection(const rString& sectionName) : name(sectionName) {}
    const rIniEntry* find(const char* key) const;
    rString name;
};

class rIniFile : public rCollection {
public:
    rIniFile();
    // Reads name (extension "ini" added when missing, relative to the
    // program's folder); an empty name means the program's own settings file.
    explicit rIniFile(const rString& name);

    // Replaces the contents with those of another file; a file that cannot be
    // opened leaves empty settings.
    bool read(const rString& name);

    // The first section of that name (compared without regard to case).
    rIniSection* findSection(const char* name) const;
    // The value of key in the first section of that name, or def.
    const rString& getValue(const char* section, const char* key, const rString& def) const;
    const rString& fileName() const { return fileName_; }
    bool wasDos() const { return wasDos_; }
    // Lines left out because they held a NUL byte.
    uint32_t damagedLines() const { return damagedLines_; }

private:
    rIniSection* parseSection(rStream& stream, rString& line);
    bool readIniLine(rStream& stream, rString& line);

    rString fileName_;
    bool modified_ = false;
    bool wasDos_ = false;
    uint32_t damagedLines_ = 0;
};
