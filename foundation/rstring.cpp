/*
 * Implements rString on top of rArray<char>, where count_ includes the terminating NUL, so length
 * is count_ - 1 and an empty string has count_ 1. ensureValid restores that state before edits,
 * and text changes go through clear, insert and setLength so the NUL stays in place.
 * Case-insensitive comparison and wildcard matching share fold. Path helpers work on separator_,
 * which copies, assignment and mid carry over, and normalise does its work on a std::string before
 * assigning the result back. A process-wide table function installed through rInstallStringTable
 * supplies the UTF-8 text for loadString.
 */
#include "rstring.h"
#include "rplatform.h"

#include "rcodepage.h"
#include "rstream.h"
#include "rstringtable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Default capacity of a new string, terminator included; kDelta is the growth step handed to
// rArray.
constexpr uint32_t kDefaultLimit = 128;
constexpr uint32_t kDelta = 1024;

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// One pattern element against one text byte.
bool elementMatches(unsigned char p, unsigned char t, bool caseSensitive)
{
    // '#' accepts only the ASCII digits 0-9.
    if (p == '#')
        return isDigit(t);
    if (p == '?')
        return true;
    return caseSensitive ? p == t : rString::fold(p) == rString::fold(t);
}

// Matches the whole text against one pattern ending at patternEnd.
bool matchOne(const unsigned char* p, const unsigned char* pe, const unsigned char* t, bool caseSensitive)
{
    // pe marks the end of this pattern, which is not NUL-terminated inside a ';' list.
    while (p < pe) {
        if (*t == 0)  // the text ended: only an empty rest or exactly "*" still matches
            return pe - p == 1 && *p == '*';
        if (*p == '*') {
            while (p + 1 < pe && p[1] == '*')
                ++p;  // a run of stars acts as one while text remains
            if (p + 1 == pe)
                return true;
            // A star tries each later text position whose byte fits the next element and recurses
            // on the rest: for "*.txt" against "a.b.txt" the tries start at both dots, and the
            // second succeeds.
            const unsigned char* next = p + 1;
            for (const unsigned char* s = t; *s; ++s)
                if (elementMatches(*next, *s, caseSensitive) && matchOne(next, pe, s, caseSensitive))
                    return true;
            return false;
        }
        if (!elementMatches(*p, *t, caseSensitive))
            return false;
        ++p;
        ++t;
    }
    return *t == 0;
}
}  // namespace

rString::rString() : rArray(kDefaultLimit, kDelta)
{
    ensureValid();
}

// A limit of 0 becomes 1 so the terminator always has room.
rString::rString(uint32_t limit, uint32_t delta) : rArray(limit ? limit : 1, delta)
{
    ensureValid();
}

rString::rString(const char* text)
    : rArray(text && std::strlen(text) + 1 > kDefaultLimit ? uint32_t(std::strlen(text) + 1) : kDefaultLimit, kDelta)
{
    ensureValid();
    if (text)
        append(text);
}

rString::rString(const rString& other) : rArray(other), cursor_(0), separator_(other.separator_)
{
    // The copy tokenises from 0 and grows by kDelta whatever the source's growth step was.
    delta_ = kDelta;
    ensureValid();
}

rString::rString(char c) : rArray(kDefaultLimit, kDelta)
{
    ensureValid();
    appendChar(c);
}

// Keeps the invariant count >= 1 with a terminating NUL, whatever happened to
// the storage before (a failed allocation leaves no storage at all).
bool rString::ensureValid()
{
    // A valid state only gets its terminator rewritten; otherwise missing storage is allocated and
    // a count out of range falls back to 1, the empty string, and false means no storage could be
    // had.
    if (items_ && count_ >= 1 && count_ <= limit_) {
        items_[count_ - 1] = 0;
        return true;
    }
    if (!items_ && !setLimit(limit_ ? limit_ : 1))
        return false;
    if (count_ < 1 || count_ > limit_)
        count_ = 1;
    items_[count_ - 1] = 0;
    return true;
}

bool rString::load(rStream& stream)
{
    return stream.readString(*this, 0);
}

bool rString::store(rStream& stream)
{
    return stream.writeString(*this);
}

bool rString::add(char c)
{
    appendChar(c);
    return !hasError();
}

unsigned char rString::fold(unsigned char c)
{
    // The mapping is one way: capitals and other bytes come back unchanged, so callers fold both
    // sides before comparing.
    if (c >= 0xE0)
        return c - 0x20;
    if (c == 0xB8)
        return 0xA8;
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    return c;
}

char rString::charAt(uint32_t index) const
{
    // Index count_ - 1, the terminator, still passes and reads 0.
    if (!R_ASSERT(index < count_) || !items_)
        return 0;
    return items_[index];
}

void rString::setLength(uint32_t count)
{
    // Counts of 0 or above the capacity are ignored; setLength(1) empties the string.
    if (count >= 1 && count <= limit_) {
        count_ = count;
        items_[count - 1] = 0;
    }
}

void rString::recount()
{
    if (items_ && limit_) {
        // The last byte of the capacity is forced to NUL so strlen stays inside the storage.
        items_[limit_ - 1] = 0;
        count_ = uint32_t(std::strlen(items_)) + 1;
    }
}

bool rString::reserve(uint32_t capacity)
{
    // Only grows; a smaller capacity returns true and changes nothing.
    return capacity <= limit_ || setLimit(capacity);
}

void rString::clear()
{
    if (ensureValid()) {
        count_ = 1;
        items_[0] = 0;
    }
}

rString& rString::assign(const char* text)
{
    return assign(text ? text : "", text ? uint32_t(std::strlen(text)) : 0);
}

rString& rString::assign(const char* text, uint32_t n)
{
    // Text inside this string's own storage is copied first, since clear would overwrite it before
    // append reads it.
    if (text >= items_ && text < items_ + limit_) {  // assigning a part of itself
        std::string copy(text, n);
        return assign(copy.c_str(), n);
    }
    clear();
    return append(text, n);
}

rString& rString::assign(const rString& other)
{
    if (&other != this) {
        assign(other.c_str(), other.length());
        separator_ = other.separator_;
    }
    return *this;
}

rString& rString::append(const char* text)
{
    return text ? append(text, uint32_t(std::strlen(text))) : *this;
}

rString& rString::append(const char* text, uint32_t n)
{
    if (!ensureValid() || n == 0)
        return *this;
    // Text in this string's storage is copied first because insert may move that storage.
    if (text >= items_ && text < items_ + limit_) {
        std::string copy(text, n);
        return append(copy.c_str(), n);
    }
    insert(text, count_ - 1, n);
    return *this;
}

rString& rString::appendChar(char c)
{
    // This method never stores a NUL before the terminator.
    if (c == 0 || !ensureValid())
        return *this;
    // With spare capacity the byte goes in front of the terminator directly; otherwise insert
    // grows the storage.
    if (limit_ > count_) {
        items_[count_ - 1] = c;
        items_[count_] = 0;
        ++count_;
    } else {
        insert(&c, count_ - 1, 1);
    }
    return *this;
}

rString rString::mid(int32_t start, int32_t n) const
{
    rString result;
    result.separator_ = separator_;
    const int32_t len = int32_t(length());
    if (start < 0 || n == 0 || start >= len)
        return result;
    // A negative n, or one running past the end, takes the rest: "abcdef".mid(2, 10) is "cdef".
    if (n < 0 || n > len - start)
        n = len - start;
    result.append(c_str() + start, uint32_t(n));
    return result;
}

rString rString::right(int32_t n) const
{
    const int32_t len = int32_t(length());
    // A negative n gives a start past the end and so an empty result.
    if (n >= len)
        return mid(0, len);
    return mid(len - n, n);
}

rString& rString::trimLeft()
{
    uint32_t skip = 0;
    // Bytes up to 0x20, spaces and control characters, count as blank.
    while (skip < length() && uint8_t(items_[skip]) <= 0x20)
        ++skip;
    if (skip) {
        // count_ - skip includes the terminator, so the NUL moves along.
        std::memmove(items_, items_ + skip, count_ - skip);
        count_ -= skip;
    }
    return *this;
}

rString& rString::trimRight()
{
    while (length() > 0 && uint8_t(items_[count_ - 2]) <= 0x20) {
        --count_;
        items_[count_ - 1] = 0;
    }
    return *this;
}

rString& rString::toUpper()
{
    for (uint32_t i = 0; i < length(); ++i)
        items_[i] = char(fold(uint8_t(items_[i])));
    return *this;
}

rString& rString::oemToAnsi()
{
    for (uint32_t i = 0; i < length(); ++i)
        items_[i] = char(cp866ToCp1251(uint8_t(items_[i])));
    return *this;
}

namespace {
rStringTable& installedTable()
{
    // One table for the whole process; until rInstallStringTable is called, lookups return
    // nullptr.
    static rStringTable table = nullptr;
    return table;
}
}  // namespace

void rInstallStringTable(rStringTable table)
{
    installedTable() = table;
}

const char* rStringTableLookup(uint32_t id)
{
    const rStringTable table = installedTable();
    return table ? table(id) : nullptr;
}

bool rString::loadString(uint32_t id)
{
    // A missing entry or a failed conversion to Windows-1251 leaves the string empty.
    const char* utf8 = rStringTableLookup(id);
    if (!utf8) {
        clear();
        return false;
    }
    std::string text;
    if (!utf8ToCp1251(utf8, text)) {
        clear();
        return false;
    }
    assign(text.c_str(), uint32_t(text.size()));
    return true;
}

rString rString::fromResource(uint32_t id)
{
    rString s;
    s.loadString(id);
    return s;
}

bool rString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const bool ok = vformat(fmt, args);
    va_end(args);
    return ok;
}

namespace {
// The format with "%1$s %2$u"-style positions taken out when they number the
// arguments in their own order: the C runtime of Windows does not know
// positions, and in that order they mean the same as plain "%s %u". Any
// other use of positions is left as it is.
std::string withoutInOrderPositions(const char* fmt)
{
    // Example: "%1$s=%2$u" becomes "%s=%u", while "%2$s %1$s" comes back unchanged because its
    // first position is not 1.
    std::string plain;
    unsigned next = 1;
    for (const char* p = fmt; *p; ++p) {
        plain += *p;
        if (*p != '%')
            continue;
        // A "%%" is copied whole, so its second '%' does not start a conversion.
        if (p[1] == '%') {
            plain += *++p;
            continue;
        }
        const char* digits = p + 1;
        const char* end = digits;
        unsigned position = 0;
        while (*end >= '0' && *end <= '9')
            position = position * 10 + unsigned(*end++ - '0');
        // A conversion without "N$", such as "%5d", is kept as is and does not advance next.
        if (end == digits || *end != '$')
            continue;
        if (position != next++)
            return fmt;
        p = end;  // the "N$" goes
    }
    return plain;
}
}  // namespace

bool rString::vformat(const char* fmt, va_list args)
{
    // Clearing first means a null or failing format leaves the string empty.
    clear();
    if (!fmt)
        return false;
    // Only a format that numbers its arguments is copied.
    std::string sequential;
    if (std::strchr(fmt, '$')) {
        sequential = withoutInOrderPositions(fmt);
        fmt = sequential.c_str();
    }
    va_list probe;
    va_copy(probe, args);
    // vsnprintf into no buffer only measures the output; args must stay unread for the real call,
    // hence the copy.
    const int needed = std::vsnprintf(nullptr, 0, fmt, probe);
    va_end(probe);
    if (needed < 0 || !reserve(uint32_t(needed) + 1))
        return false;
    std::vsnprintf(items_, size_t(needed) + 1, fmt, args);
    count_ = uint32_t(needed) + 1;
    return true;
}

rString rString::printf(const char* fmt, ...)
{
    rString s;
    va_list args;
    va_start(args, fmt);
    s.vformat(fmt, args);
    va_end(args);
    return s;
}

int rString::compare(const char* text) const
{
    return sign(std::strcmp(c_str(), text ? text : ""));
}

int rString::compareNoCase(const char* text) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    // Only 0 folds to 0, so a zero difference at *b == 0 means both strings ended.
    for (;; ++a, ++b) {
        const int d = int(fold(*a)) - int(fold(*b));
        if (d != 0)
            return sign(d);
        if (*b == 0)
            return 0;
    }
}

int32_t rString::indexOf(char c, int32_t from) const
{
    if (from < 0 || uint32_t(from) > length())
        return -1;
    const char* hit = std::strchr(c_str() + from, c);
    return hit ? int32_t(hit - c_str()) : -1;
}

int32_t rString::lastIndexOf(char c, int32_t from) const
{
    const int32_t len = int32_t(length());
    // A from out of range, including the default -1, searches backwards from the last byte.
    if (from < 0 || from >= len)
        from = len - 1;
    for (int32_t i = from; i >= 0; --i)
        if (items_[i] == c)
            return i;
    return -1;
}

bool rString::nextToken(rString& token, const char* delimiters, bool skipLeading)
{
    token.clear();
    const uint32_t len = length();
    if (cursor_ > len)
        return false;
    // A NUL is never a delimiter, since strchr would find the terminator of delimiters.
    auto isDelimiter = [delimiters](char c) { return c != 0 && std::strchr(delimiters, c) != nullptr; };
    uint32_t p = cursor_;
    if (skipLeading)
        while (p < len && isDelimiter(items_[p]))
            ++p;
    const uint32_t start = p;
    while (p < len && !isDelimiter(items_[p]))
        ++p;
    token.append(items_ + start, p - start);
    const bool moreFollows = p < len;
    if (p < len)
        ++p;
    cursor_ = p;
    // Without skipLeading an empty field still counts: "a,,b" with "," yields "a", "", "b", but a
    // trailing delimiter produces no final empty token.
    return skipLeading ? !token.isEmpty() : (!token.isEmpty() || moreFollows);
}

bool rString::matches(const char* patterns, bool caseSensitive, bool invert) const
{
    // A null pattern list matches nothing, so the result is just invert.
    if (!patterns)
        return invert;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(c_str());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(patterns);
    for (;;) {
        const unsigned char* end = p;
        while (*end && *end != ';')
            ++end;
        // The first pattern that matches decides; an empty pattern, as between ";;", matches only
        // empty text.
        if (matchOne(p, end, text, caseSensitive))
            return !invert;
        if (*end == 0)
            return invert;
        p = end + 1;
    }
}

rString& rString::ensureTrailingSeparator()
{
    // items_[count_ - 2] is the last byte; an empty string gets no separator.
    if (!isEmpty() && items_[count_ - 2] != separator_)
        appendChar(separator_);
    return *this;
}

rString& rString::removeTrailingSeparator()
{
    const uint32_t len = length();
    if (len >= 2 && items_[len - 1] == separator_) {
        // A drive root such as "C:\" keeps its separator in Windows style.
        const bool driveRoot = !isUnixStyle() && len < 4 && items_[1] == ':';
        if (!driveRoot) {
            --count_;
            items_[count_ - 1] = 0;
        }
    }
    return *this;
}

rString rString::fileName() const
{
    const int32_t sep = lastSeparator();
    if (sep >= 0)
        return mid(sep + 1);
    // A Windows "C:name" with no separator loses only its drive prefix.
    if (!isUnixStyle() && length() >= 2 && items_[1] == ':')
        return mid(2);
    return mid(0);
}

rString rString::directory() const
{
    const int32_t sep = lastSeparator();
    if (sep >= 0)
        return left(sep + 1);
    if (!isUnixStyle() && length() >= 2 && items_[1] == ':')
        return left(2);
    rString empty;
    empty.separator_ = separator_;
    return empty;
}

int32_t rString::extensionDot() const
{
    const int32_t dot = lastIndexOf('.');
    // A dot counts only after the last separator, so "a.b\c" has no extension.
    return dot > lastSeparator() ? dot : -1;
}

rString rString::extension() const
{
    const int32_t dot = extensionDot();
    // A name that starts with its dot, such as ".cfg", has an empty extension.
    if (dot >= 1)
        return mid(dot + 1);
    rString empty;
    empty.separator_ = separator_;
    return empty;
}

rString& rString::replaceExtension(const char* ext)
{
    const int32_t dot = extensionDot();
    // Example: "a.txt" with "bak" keeps "a." and becomes "a.bak"; "a" also becomes "a.bak".
    if (dot >= 0)
        setLength(uint32_t(dot) + 2);  // keep the '.'
    else
        appendChar('.');
    return append(ext);
}

rString& rString::defaultExtension(const char* ext)
{
    if (extensionDot() < 0) {
        appendChar('.');
        append(ext);
    }
    return *this;
}

namespace {
// The drive ("C:") or the share ("//server/share") an absolute Windows path
// starts with; the path itself when it has neither.
std::string pathRoot(const std::string& path)
{
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    // Example: "//srv/share/dir" gives "//srv/share", counting separators from index 2;
    // "//srv/share" alone comes back whole.
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2);
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
        size_t parts = 0;
        for (size_t i = 2; i < path.size(); ++i)
            if (separator(path[i]) && ++parts == 2)
                return path.substr(0, i);
    }
    return path;
}
}  // namespace

bool rString::normalise(const char* base)
{
    if (!ensureValid())
        return false;
    const char sep = separator_;
    const bool unix = isUnixStyle();
    std::string text(c_str(), length());
    const bool absolute =
        unix ? platform::isAbsolutePath(text.c_str()) : (text.size() >= 2 && (text[0] == '\\' || text[1] == ':'));
    if (!absolute) {
        std::string prefix;
        if (base && *base) {
            prefix = base;
        } else {
            prefix = platform::currentFolder();
        }
        // A text that starts with a separator keeps only the root of the prefix; otherwise the
        // prefix ends in a separator before the join.
        if (!text.empty() && (text[0] == '/' || text[0] == '\\')) {
            // Windows: a path from the root of the current drive ("\x"):
            // only the drive ("C:") or the share ("//server/share") is taken.
            prefix = pathRoot(prefix);
        } else if (!prefix.empty() && prefix.back() != sep) {
            prefix += sep;
        }
        text = prefix + text;
    }

    // A "." or ".." counts only as a whole path component, so that names such
    // as "v1..2" or "dir." survive.
    auto isComponentStart = [&](size_t k) { return k == 0 || text[k - 1] == sep; };
    const std::string up = std::string("..") + sep;
    const std::string here = std::string(".") + sep;

    bool stopped = false;
    for (;;) {
        // Each round removes the first ".." component together with the component before it:
        // "C:\a\b\..\c" becomes "C:\a\c".
        size_t k = text.find(up);
        while (k != std::string::npos && !isComponentStart(k))
            k = text.find(up, k + 1);
        if (k == std::string::npos)
            break;
        // A ".." at the very start, or with no separator in front of its parent, is dropped alone
        // and ends all further cleanup, including the "." pass below.
        if (k == 0) {
            text.erase(0, up.size());
            stopped = true;
            break;
        }
        const size_t before = k - 1;  // the separator in front of ".."
        const size_t earlier = before == 0 ? std::string::npos : text.rfind(sep, before - 1);
        if (earlier == std::string::npos) {
            text.erase(k, up.size());
            stopped = true;
            break;
        }
        text.erase(earlier + 1, k + up.size() - (earlier + 1));
    }
    if (!stopped) {
        // After an erase the search resumes at the same index, so "a\.\.\b" loses both steps.
        for (size_t k = text.find(here); k != std::string::npos; k = text.find(here, k)) {
            if (isComponentStart(k))
                text.erase(k, here.size());
            else
                ++k;
        }
        // Windows drops a trailing dot from any name; on Unix only a lone "." goes.
        if (!text.empty() && text.back() == '.' && (!unix || isComponentStart(text.size() - 1)))
            text.pop_back();
    }
    assign(text.c_str(), uint32_t(text.size()));
    return true;
}

rString operator+(const rString& a, const rString& b)
{
    // Built from a copy of a, so the result keeps a's separator style.
    rString s(a);
    s.append(b);
    return s;
}

rString operator+(const rString& a, const char* b)
{
    rString s(a);
    s.append(b);
    return s;
}

rString operator+(const rString& a, char c)
{
    rString s(a);
    s.appendChar(c);
    return s;
}

rString rPath(const char* path)
{
    rString s(platform::internalPath(path).c_str());
    // Unix style makes the path methods split on '/'.
    s.setUnixStyle(true);
    return s;
}
