#pragma once
// rString: growable NUL-terminated byte string in Windows-1251, with Cyrillic
// case folding, formatting, tokenising, wildcard matching and path operations
// in Windows ('\') or Unix ('/') style.
#include "rarray.h"

#include <cstdarg>
#include <cstdint>

class rString : public rArray<char> {
public:
    rString();
    rString(uint32_t limit, uint32_t delta);
    rString(const char* text);
    rString(const rString& other);
    explicit rString(char c);
    rString& operator=(const rString& other) { return assign(other); }
    rString& operator=(const char* text) { return assign(text ? text : ""); }

    bool load(rStream& stream) override;
    bool store(rStream& stream) override;
    bool add(char c) override;  // appends, like appendChar

    // Case folding of one byte: а-я to А-Я, ё to Ё, a-z to A-Z.
    static unsigned char fold(unsigned char c);

    const char* c_str() const { return items_ ? items_ : ""; }
    char* data() { return items_; }
    uint32_t length() const { return count_ ? count_ - 1 : 0; }
    bool isEmpty() const { return count_ < 2; }
    char charAt(uint32_t index) const;
    void setLength(uint32_t count);  // sets count directly (length + 1)
    void recount();                  // count = strlen + 1
    bool reserve(uint32_t capacity);

    void clear();
    rString& assign(const char* text);
    rString& assign(const char* text, uint32_t n);
    rString& assign(const rString& other);
    rString& append(const char* text);
    rString& append(const char* text, uint32_t n);
    rString& append(const rString& other) { return append(other.c_str(), other.length()); }
    rString& appendChar(char c);
    rString& operator+=(const char* text) { return append(text); }
    rString& operator+=(const rString& other) { return append(other); }
    rString& operator+=(char c) { return appendChar(c); }

    rString mid(int32_t start, int32_t n = -1) const;
    rString left(int32_t n) const { return mid(0, n); }
    rString right(int32_t n) const;
    rString& trimLeft();
    rString& trimRight();
    rString& trim() { return trimRight().trimLeft(); }
    rString& toUpper();
    rString& oemToAnsi();  // code page 866 to 1251, in place

    // Loads text from the program's string table (false and cleared when absent).
    bool loadString(uint32_t id);
    static rString fromResource(uint32_t id);

    bool format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool vformat(const char* fmt, va_list args);
    static rString printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    int compare(const char* text) const;
    int compareNoCase(const char* text) const;
    bool operator==(const char* text) const { return compare(text) == 0; }
    bool operator!=(const char* text) const { return compare(text) != 0; }
    bool operator==(const rString& other) const { return compare(other.c_str()) == 0; }
    bool operator!=(const rString& other) const { return compare(other.c_str()) != 0; }
    int32_t indexOf(char c, int32_t from = 0) const;
    int32_t lastIndexOf(char c, int32_t from = -1) const;

    // Tokenising from the cursor (an index into the text).
    bool nextToken(rString& token, const char* delimiters, bool skipLeading);
    uint32_t cursor() const { return cursor_; }
    void setCursor(uint32_t position) { cursor_ = position; }

    // Wildcard match against a ';'-separated list of patterns: '#' a digit,
    // '?' any byte, '*' any run of bytes.
    bool matches(const char* patterns, bool caseSensitive = false, bool invert = false) const;

    // Paths.
    char separator() const { return separator_; }
    bool isUnixStyle() const { return separator_ == '/'; }
    void setUnixStyle(bool unix) { separator_ = unix ? '/' : '\\'; }
    rString& ensureTrailingSeparator();
    rString& removeTrailingSeparator();
    rString fileName() const;
    rString directory() const;
    rString extension() const;
    rString& replaceExtension(const char* ext);
    rString& defaultExtension(const char* ext);
    // Makes the path absolute (against base, or the current directory) and
    // removes "." and ".." steps.
    bool normalise(const char* base = nullptr);

private:
    bool ensureValid();
    int32_t lastSeparator() const { return lastIndexOf(separator_); }
    int32_t extensionDot() const;

    uint32_t cursor_ = 0;
    char separator_ = '\\';
};

rString operator+(const rString& a, const rString& b);
rString operator+(const rString& a, const char* b);
rString operator+(const rString& a, char c);

// A string holding a file-system path of this platform (Unix style).
rString rPath(const char* path);
