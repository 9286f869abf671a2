#include "app/LineReader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}

void LineReader::readUntil(const timespec &deadline)
{
    // What has arrived counts even when the deadline has passed already; a large backlog is
    // taken in bounded parts, the rest at the next call.
    const timespec now {};
    for (int part = 0; part < 64 && !m_atEnd && readReady(&now); ++part) { }
    for (;;) {
        timespec time {};
        clock_gettime(CLOCK_MONOTONIC, &time);
        const qint64 left = nanoseconds(deadline) - nanoseconds(time);
        if (left <= 0)
            return;
        if (m_atEnd) {
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
            return;
        }
        const timespec wait { time_t(left / 1000000000), long(left % 1000000000) };
        readReady(&wait);
    }
}

bool LineReader::readReady(const timespec *timeout)
{
    pollfd input { m_descriptor, POLLIN, 0 };
    const int ready = ppoll(&input, 1, timeout, nullptr);
    if (ready < 0 && errno != EINTR)
        m_atEnd = true;
    if (ready <= 0)
        return false;
    // Input is ready (or has ended, or failed): one read returns without waiting.
    char buffer[65536];
    const ssize_t count = read(m_descriptor, buffer, sizeof buffer);
    if (count > 0)
        m_pending.append(buffer, int(count));
    else if (count == 0 || errno != EINTR)
        m_atEnd = true;

    int start = 0;
    for (int end = m_pending.indexOf('\n', start); end >= 0; end = m_pending.indexOf('\n', start)) {
        m_lines.append(m_pending.mid(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    if (m_atEnd && !m_pending.isEmpty()) {
        m_lines.append(m_pending);
        m_pending.clear();
    }
    return true;
}

QList<QByteArray> LineReader::takeLines()
{
    QList<QByteArray> lines;
    lines.swap(m_lines);
    return lines;
}
