/*
 * Defaults the status clock to TickCount; Elapsed subtracts FStartTick from it.
 */
#include "engine/convert/convert_status.h"

#include "engine/convert/elapsed_time.h"

TConvertStatus::TConvertStatus() : FClock(&TickCount) {}

qint64 TConvertStatus::Elapsed() const {
  return FClock() - FStartTick;
}
