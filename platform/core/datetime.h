#pragma once
// Day-count dates: days since 1899-12-30 with the time of day as fraction.
// 0 means "no date" where the callers say so.
#include <cstdint>
#include <string>

namespace qk {

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);               // throws EConvertError on a bad date
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime d);                                        // 1 = Sunday … 7 = Saturday
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The dates a day count may hold: 01/01/0001 00:00 up to 31/12/9999 23:59:59.999.
// Decoding or formatting anything else (a corrupt column, a garbage value)
// raises EConvertError naming the value.
bool IsValidDateTime(TDateTime d);
void CheckDateTime(TDateTime d);                                   // throws EConvertError

// Whole days since 1899-12-30 of a proleptic Gregorian date, and the date of
// a whole day number. No range checks: for callers that check their own limits.
int64_t DayNumber(int year, int month, int day);

void DecodeDayNumber(int64_t dayNumber, int& year, int& month, int& day);

} // namespace qk
