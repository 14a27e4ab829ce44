#include "platform/posix/RealClock.h"

#include <time.h>

namespace zelvaret {

namespace {

// A broken-down local time (tm_wday 0 = Sunday) with milliseconds.
LocalDateTime fromTm(const struct tm& local, long nanoseconds) {
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as the last second of its minute.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.millisecond = static_cast<int>(nanoseconds / 1000000);
    t.weekday = local.tm_wday + 1;
    return t;
}

}  // namespace

LocalDateTime RealClock::now() const {
    struct timespec spec {};
    // CLOCK_REALTIME cannot fail with a valid clock id and buffer; should it
    // ever, time(2) still gives the whole second.
    if (::clock_gettime(CLOCK_REALTIME, &spec) != 0) {
        spec.tv_sec = ::time(nullptr);
        spec.tv_nsec = 0;
    }
    // Re-read the time zone, so a changed TZ or zone file is followed.
    ::tzset();
    struct tm local {};
    if (::localtime_r(&spec.tv_sec, &local) == nullptr &&
        ::gmtime_r(&spec.tv_sec, &local) == nullptr) {
        return LocalDateTime{};
    }
    return fromTm(local, spec.tv_nsec);
}

}  // namespace zelvaret
