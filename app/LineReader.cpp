#include "app/LineReader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}

LineReader::LineReader(int descriptor)
    : m_descriptor(descriptor), m_flags(fcntl(descriptor, F_GETFL))
{
    if (m_flags < 0 || fcntl(m_descriptor, F_SETFL, m_flags | O_NONBLOCK) < 0)
        m_atEnd = true;
}

LineReader::~LineReader()
{
    if (m_flags >= 0)
        fcntl(m_descriptor, F_SETFL, m_flags);
}

void LineReader::readUntil(const timespec &deadline)
{
    // What has arrived counts even when the deadline has passed already.
    if (!m_atEnd) {
        pollfd input { m_descriptor, POLLIN, 0 };
        if (poll(&input, 1, 0) > 0)
            readAvailable();
    }
    for (;;) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 left = nanoseconds(deadline) - nanoseconds(now);
        if (left <= 0)
            return;
        if (m_atEnd) {
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
            return;
        }
        const timespec wait { time_t(left / 1000000000), long(left % 1000000000) };
        pollfd input { m_descriptor, POLLIN, 0 };
        const int ready = ppoll(&input, 1, &wait, nullptr);
        if (ready > 0)
            readAvailable();
        else if (ready < 0 && errno != EINTR)
            m_atEnd = true;
    }
}

void LineReader::readAvailable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(m_descriptor, buffer, sizeof buffer);
        if (count > 0) {
            m_pending.append(buffer, int(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Nothing more for now (EAGAIN), or the end of the input (0) or an error.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            m_atEnd = true;
        break;
    }
    int start = 0;
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        m_lines.append(m_pending.mid(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    if (m_atEnd && !m_pending.isEmpty()) {
        m_lines.append(m_pending);
        m_pending.clear();
    }
}

QList<QByteArray> LineReader::takeLines()
{
    QList<QByteArray> lines;
    lines.swap(m_lines);
    return lines;
}
