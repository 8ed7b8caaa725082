/*
 * Fills the caller's date and time record from the backend's local time; a null record is skipped.
 */
#include "platform/clock.h"

#include "platform/core/backend.h"

int ReadLocalDateTime(DateTimeRecord* out) {
  if (out) backend::LocalTime(out);
  return 0;
}
