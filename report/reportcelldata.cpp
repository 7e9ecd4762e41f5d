/*
 * Reads and rewrites single records of a cell data string, finding record k by counting separators
 * from the start of the string. record builds the text of one cell and read parses it back,
 * returning an unset cell whenever the head is malformed. write and insertUnset splice one record
 * in place, and append when the string holds fewer than k records.
 */
#include "reportcelldata.h"

#include <charconv>

namespace reportcell {
namespace {

// Start of record k, or -1 when the string holds fewer records.
qsizetype recordStart(const QString& data, int k)
{
    qsizetype at = 0;
    for (int i = 0; i < k; ++i) {
        // For k = 2 on "(a)|(b)|(c)|" the loop skips two bars and stops on the third '('.
        at = data.indexOf(kSeparator, at);
        if (at < 0)
            return -1;
        ++at;
    }
    // A start equal to the size is the place after the last bar, where no record is, so it counts
    // as missing.
    return at < data.size() ? at : -1;
}

// Reads a signed decimal integer at pos; advances pos past it.
bool readInt(const QChar* s, qsizetype end, qsizetype& pos, int& value)
{
    bool negative = false;
    if (pos < end && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+'))) {
        negative = s[pos] == QLatin1Char('-');
        ++pos;
    }
    const qsizetype first = pos;
    long long v = 0;
    while (pos < end && s[pos].unicode() >= '0' && s[pos].unicode() <= '9') {
        // Digits past the int range stop adding to the value but are still consumed, so pos ends
        // up past the whole number.
        if (v < 0x7fffffffLL)
            v = v * 10 + (s[pos].unicode() - '0');
        ++pos;
    }
    value = int(negative ? -v : v);
    // False when no digit follows the optional sign.
    return pos > first;
}

}  // namespace

const QString& unsetRecord()
{
    static const QString text = QStringLiteral("(-1,-1,-1,-1,-1)|");
    return text;
}

QString record(const ReportCell& cell)
{
    if (cell.isUnset())
        return unsetRecord();
    QStringView text = cell.hasText ? QStringView(cell.text) : QStringView();
    const qsizetype bar = text.indexOf(kSeparator);
    if (bar >= 0)
        text = text.left(bar);
    // "(image,second image,check,text colour,length)": built in one buffer,
    // since filling a list writes this for every cell.
    const int values[5] = {cell.image, cell.overlay, cell.check, cell.textColor, cell.hasText ? int(text.size()) : -1};
    // An int takes at most 11 characters, so 12 per value including its delimiter, plus the
    // opening bracket, bounds the buffer.
    char head[5 * 12 + 2];
    char* p = head;
    *p++ = '(';
    for (int i = 0; i < 5; ++i) {
        p = std::to_chars(p, head + sizeof head, values[i]).ptr;
        *p++ = i < 4 ? ',' : ')';
    }
    QString out;
    out.reserve((p - head) + text.size() + 1);
    out.append(QLatin1StringView(head, p - head));
    out.append(text);
    out.append(kSeparator);
    return out;
}

ReportCell read(const QString& data, int k, int maxText)
{
    ReportCell cell;
    const qsizetype start = recordStart(data, k);
    if (start < 0)
        return cell;
    const QChar* s = data.constData();
    qsizetype end = data.indexOf(kSeparator, start);
    if (end < 0)
        end = data.size();
    qsizetype pos = start;
    // recordStart returns a start below the size, so this read is in range.
    if (s[pos] != QLatin1Char('('))
        return cell;
    ++pos;
    int values[5] = {-1, -1, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
        if (!readInt(s, end, pos, values[i]))
            return cell;
        const char expected = i < 4 ? ',' : ')';
        if (pos >= end || s[pos] != QLatin1Char(expected))
            return cell;
        ++pos;
    }
    cell.image = values[0];
    cell.overlay = values[1];
    cell.check = values[2];
    cell.textColor = values[3];
    if (values[4] >= 0) {
        cell.hasText = true;
        // The text runs up to the separator; the length in the head is only tested for being
        // non-negative.
        qsizetype n = end - pos;
        if (maxText >= 0 && n > maxText)
            n = maxText;
        cell.text = QString(s + pos, n);
    }
    return cell;
}

void write(QString& data, int k, const ReportCell& cell)
{
    const qsizetype start = recordStart(data, k);
    if (start < 0) {
        data += record(cell);
        return;
    }
    qsizetype end = data.indexOf(kSeparator, start);
    // The end includes the trailing bar, because the new record brings its own.
    end = end < 0 ? data.size() : end + 1;
    data.replace(start, end - start, record(cell));
}

void insertUnset(QString& data, int k)
{
    const qsizetype start = recordStart(data, k);
    if (start < 0)
        data += unsetRecord();
    else
        data.insert(start, unsetRecord());
}

}  // namespace reportcell
