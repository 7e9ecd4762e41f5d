#include "rinifile.h"

#include "rcdstrm.h"
#include "rdosstrm.h"
#include "rsystem.h"

#include <memory>

namespace {
bool isSectionHeader(const rString& line)
{
    return line.length() >= 2 && line.c_str()[0] == '[' && line.c_str()[line.length() - 1] == ']';
}

bool isComment(const rString& line)
{
    return line.c_str()[0] == ';';
}

rIniEntry* makeEntry(const rString& line)
{
    const int32_t eq = line.indexOf('=');
    rString key = eq >= 0 ? line.left(eq) : line;
    key.trim();
    auto* entry = new rIniEntry(key);
    if (eq >= 0) {
        entry->value = line.mid(eq + 1);
        entry->value.trim();
        const uint32_t n = entry->value.length();
        const char first = entry->value.c_str()[0];
        const char last = n ? entry->value.c_str()[n - 1] : 0;
        if (n > 1 && first == last && (first == '"' || first == '\'')) {
            entry->value = entry->value.mid(1, int32_t(n) - 2);
            entry->quoted = true;
        }
    }
    return entry;
}

void addEntry(rIniSection& section, const rString& line)
{
    rIniEntry* entry = makeEntry(line);
    if (!section.add(entry))
        delete entry;  // a key already present: the first one wins
}

void toAnsi(rString& text)
{
    text.oemToAnsi();
}
}  // namespace

const rIniEntry* rIniSection::find(const char* key) const
{
    const rString wanted(key);
    uint32_t index = 0;
    if (!search(&wanted, index))
        return nullptr;
    return static_cast<const rIniEntry*>(at(index));
}

rIniFile::rIniFile() : rCollection(10, 10) {}

rIniFile::rIniFile(const rString& name) : rCollection(10, 10)
{
    read(name);
}

bool rIniFile::read(const rString& name)
{
    freeAll();
    wasDos_ = false;
    damagedLines_ = 0;
    if (name.isEmpty()) {
        fileName_ = programPath();
        fileName_.replaceExtension("ini");
    } else {
        fileName_ = rPath(name.c_str());
        fileName_.defaultExtension("ini");
        fileName_.normalise(programFolder().c_str());
    }

    rDosStream file(-1, rDosStream::kBufferSize);
    if (!file.open(fileName_, omReadOnly))
        return false;
    {
        rCodePageStream detector(&file);
        detector.setLfOnly(true);  // lines keep their CR until trimmed
        rString line;
        while (!detector.hasError()) {
            rIniSection* section = parseSection(detector, line);
            if (section && !section->name.isEmpty())
                add(section);
            else
                delete section;
        }
        wasDos_ = detector.isDos();
        detector.detach();
    }
    if (wasDos_) {
        for (uint32_t i = 0; i < count(); ++i) {
            auto* section = static_cast<rIniSection*>(at(i));
            toAnsi(section->name);
            for (uint32_t k = 0; k < section->count(); ++k) {
                auto* entry = static_cast<rIniEntry*>(section->at(k));
                toAnsi(*entry);
                toAnsi(entry->value);
            }
        }
    }
    file.close();
    return true;
}

// Reads one line. A line holding a NUL byte is damage: it is read to its end
// and given back empty, so that a name is never cut short into another one
// (a key "id\0x" must not answer for "id").
bool rIniFile::readIniLine(rStream& stream, rString& line)
{
    bool ok = stream.readLine(line, 0);
    if (!stream.lineEndedAtNul())
        return ok;
    ++damagedLines_;
    rString rest;
    while (ok && stream.lineEndedAtNul())
        ok = stream.readLine(rest, 0);
    line.clear();
    return ok;
}

// Reads one section: its header (already in line, or the next header found)
// and the entries up to the next header, which stays in line.
rIniSection* rIniFile::parseSection(rStream& stream, rString& line)
{
    if (stream.hasError())
        return nullptr;
    if (line.isEmpty()) {
        for (;;) {
            const bool ok = readIniLine(stream, line);
            line.trim();
            if (isSectionHeader(line))
                break;
            if (!ok || stream.hasError()) {
                line.clear();
                return nullptr;
            }
        }
    } else {
        line.trim();
    }
    auto* section = new rIniSection(line.mid(1, int32_t(line.length()) - 2));
    line.clear();
    if (!readIniLine(stream, line) && line.isEmpty())
        return section;
    while (!stream.hasError()) {
        line.trim();
        if (isSectionHeader(line))
            return section;
        if (!line.isEmpty() && !isComment(line))
            addEntry(*section, line);
        line.clear();
        readIniLine(stream, line);
    }
    // The end of the data: a last line without a line feed still counts.
    line.trim();
    if (!line.isEmpty() && !isComment(line) && !isSectionHeader(line))
        addEntry(*section, line);
    line.clear();
    return section;
}

rIniSection* rIniFile::findSection(const char* name) const
{
    for (uint32_t i = 0; i < count(); ++i) {
        auto* section = static_cast<rIniSection*>(at(i));
        if (section->name.compareNoCase(name) == 0)
            return section;
    }
    return nullptr;
}

const rString& rIniFile::getValue(const char* section, const char* key, const rString& def) const
{
    const rIniSection* found = findSection(section);
    if (!found)
        return def;
    const rIniEntry* entry = found->find(key);
    return entry ? entry->value : def;
}
