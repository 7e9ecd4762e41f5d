#include "editsjson.h"

#include <set>
#include <string>

namespace cli {

namespace {
// A walk over valid JSON that decodes every string (to UTF-8 bytes, so that
// two spellings of one name compare equal) and stops at the first fault.
class EditsTextScanner {
public:
    explicit EditsTextScanner(const QByteArray& json) : at_(json.constData()), end_(at_ + json.size()) {}

    std::optional<EditsTextFault> run()
    {
        // The result of value is ignored. On valid JSON it fails only through report. A structural
        // failure, or nesting beyond kMaxDepth, leaves fault_ empty and so yields no fault.
        value(0);
        return fault_;
    }

private:
    // Far deeper than any edits file; Qt's parser refuses deeper nesting anyway.
    static constexpr int kMaxDepth = 4096;

    void skipBlanks()
    {
        // Only the four JSON whitespace characters are skipped.
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
            ++at_;
    }

    bool report(EditsTextFault::Kind kind, const QString& escape = {})
    {
        // The fault captures the edit index and member name as they stand at this moment.
        // Returning false makes every caller unwind, so this is the only fault recorded.
        fault_ = EditsTextFault{kind, edit_, QString::fromUtf8(member_.data(), qsizetype(member_.size())), escape};
        return false;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A "\uXXXX" escape at at_ (after the backslash and 'u' were taken, at_
    // points at the digits).
    bool codeUnit(unsigned& unit)
    {
        // Fewer than four bytes left, or a character that is not a hex digit, fails without
        // recording a fault.
        if (end_ - at_ < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(at_[i]);
            if (digit < 0)
                return false;
            unit = unit * 16 + unsigned(digit);
        }
        at_ += 4;
        return true;
    }

    static void appendUtf8(std::string& out, char32_t c)
    {
        // Code points below 0x80 take one byte, below 0x800 two, below 0x10000 three, and the rest
        // four. For example, U+00E9 (233) becomes 0xC3 0xA9: 0xC0|(233>>6) and 0x80|(233&0x3F).
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    static QString escapeText(unsigned unit) { return QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0')); }

    // A string at at_ (its opening quote), decoded into out.
    bool string(std::string& out)
    {
        // Skips the opening quote. Raw bytes other than a backslash are copied unchanged, so UTF-8
        // in the file stays UTF-8 in out.
        ++at_;
        while (at_ < end_) {
            const char c = *at_++;
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= end_)
                return false;
            const char escaped = *at_++;
            switch (escaped) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned unit = 0;
                if (!codeUnit(unit))
                    return false;
                // U+0000 is reported whatever the rest of the string holds.
                if (unit == 0)
                    return report(EditsTextFault::nulCharacter);
                // A low surrogate with no high one before it counts as lone.
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return report(EditsTextFault::loneSurrogate, escapeText(unit));
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    unsigned low = 0;
                    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                        return report(EditsTextFault::loneSurrogate, escapeText(unit));
                    at_ += 2;
                    if (!codeUnit(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return report(EditsTextFault::loneSurrogate, escapeText(unit));
                    appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                } else {
                    appendUtf8(out, char32_t(unit));
                }
                break;
            }
            default: out += escaped; break;  // '"', '\\', '/'
            }
        }
        // Running out of input before a closing quote fails without recording a fault.
        return false;
    }

    bool value(int depth)
    {
        skipBlanks();
        // Depth is 0 for the document itself and grows by one per array or object level. Past
        // kMaxDepth the walk stops with no fault.
        if (at_ >= end_ || depth > kMaxDepth)
            return false;
        if (*at_ == '"') {
            std::string ignored;
            // String values are decoded only so that they get checked; the decoded text is
            // discarded.
            return string(ignored);
        }
        if (*at_ == '[')
            return array(depth);
        if (*at_ == '{')
            return object(depth);
        // A number, true, false or null: nothing to look at.
        while (at_ < end_ && *at_ != ',' && *at_ != ']' && *at_ != '}' && *at_ != ' ' && *at_ != '\t' && *at_ != '\n'
               && *at_ != '\r')
            ++at_;
        return true;
    }

    bool array(int depth)
    {
        ++at_;
        skipBlanks();
        if (at_ < end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (qsizetype index = 0;; ++index) {
            // Only elements of the top-level array (depth 0) count as edits. Setting edit_ and
            // clearing member_ here means a fault names the element it lies in, with an empty
            // member until one is read.
            if (depth == 0) {
                edit_ = index;
                member_.clear();
            }
            if (!value(depth + 1))
                return false;
            skipBlanks();
            if (at_ >= end_)
                return false;
            const char c = *at_++;
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
    }

    bool object(int depth)
    {
        ++at_;
        std::set<std::string> names;
        skipBlanks();
        if (at_ < end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            skipBlanks();
            if (at_ >= end_ || *at_ != '"')
                return false;
            std::string name;
            // Objects directly inside the top-level array (depth 1) are the edits. Their member
            // names are decoded straight into member_, so a fault inside a member's value names
            // that member.
            const bool edit = depth == 1;
            if (edit)
                member_.clear();
            if (!string(edit ? member_ : name))
                return false;
            if (!names.insert(edit ? member_ : name).second) {
                // In a deeper object, the repeated name replaces the edit's member, so the fault
                // names the duplicate itself.
                if (!edit)
                    member_ = name;
                return report(EditsTextFault::duplicateMember);
            }
            skipBlanks();
            if (at_ >= end_ || *at_++ != ':')
                return false;
            if (!value(depth + 1))
                return false;
            skipBlanks();
            if (at_ >= end_)
                return false;
            const char c = *at_++;
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }

    const char* at_;
    const char* end_;
    // Stays -1 until the first top-level array element is entered, and stays -1 if the document is
    // not an array.
    qsizetype edit_ = -1;
    std::string member_;  // the member of the current edit, as decoded so far
    std::optional<EditsTextFault> fault_;
};
}  // namespace

std::optional<EditsTextFault> findEditsTextFault(const QByteArray& json)
{
    // A fresh scanner per call, so no position or fault carries over between files.
    return EditsTextScanner(json).run();
}

}  // namespace cli
