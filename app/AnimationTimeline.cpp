#include "app/AnimationTimeline.h"

#include <QImageReader>

AnimationTimeline::AnimationTimeline(std::vector<int> delaysMs, int loops)
    : m_delays(std::move(delaysMs)), m_loops(loops)
{
    for (int &delay : m_delays) {
        if (delay < 10)
            delay = defaultDelayMs;
        m_lengthMs += delay;
    }
}

AnimationTimeline AnimationTimeline::read(const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    std::vector<int> delays;
    // Each frame is decoded to step on to the next one, as the movie that shows it does.
    while (reader.canRead() && !reader.read().isNull())
        delays.push_back(reader.nextImageDelay());
    return AnimationTimeline(std::move(delays), reader.loopCount());
}

int AnimationTimeline::frameAt(qint64 tick, int fps) const
{
    if (m_delays.size() < 2 || fps <= 0)
        return 0;
    // Milliseconds times fps, so that a tick's time is exact at every rate.
    const qint64 now = tick * 1000;
    const qint64 length = m_lengthMs * fps;
    const qint64 runs = now / length;
    if (m_loops >= 0 && runs > m_loops)
        return frameCount() - 1;
    qint64 into = now % length;
    for (int frame = 0; frame < frameCount(); ++frame) {
        into -= qint64(m_delays[size_t(frame)]) * fps;
        if (into < 0)
            return frame;
    }
    return frameCount() - 1;
}
