// The kit's local wall clock.
#pragma once

struct DateTimeRecord {
  int year;    // four digits
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
};

// Writes the local date and time; returns 0.
int ReadLocalDateTime(DateTimeRecord* out);
