#pragma once
// The cells of one report item live in one data string: a record per column
// definition, "(image,second image,check,text colour,text length)text|", in
// definition order. These functions read and rewrite one record.
#include <QString>

struct ReportCell {
    int image = -1;
    int overlay = -1;
    int check = -1;
    int textColor = -1;
    bool hasText = false;
    QString text;

    bool isUnset() const { return image < 0 && overlay < 0 && check < 0 && textColor < 0 && !hasText; }
};

namespace reportcell {

constexpr QChar kSeparator = QLatin1Char('|');

// "(-1,-1,-1,-1,-1)|": the record of a cell that holds nothing.
const QString& unsetRecord();
// The record of a cell. The text is cut at its first '|' so that the record
// stays well-formed and the following cells stay where they are.
QString record(const ReportCell& cell);
// Reads record k; a missing record reads as unset. The text is cut to
// maxText characters (no cut when negative).
ReportCell read(const QString& data, int k, int maxText = -1);
// Replaces record k (the string must hold it).
void write(QString& data, int k, const ReportCell& cell);
// Inserts an unset record at record position k (appends when k is past the end).
void insertUnset(QString& data, int k);

}  // namespace reportcell
