#include "app/FramePlayer.h"

#include "content/AnimationViewer.h"
#include "content/PictureKeys.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QMovie>
#include <QtMath>

namespace {
qint64 nanosecondsOf(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

timespec timespecOf(qint64 nanoseconds)
{
    return { time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000) };
}

qint64 now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return nanosecondsOf(time);
}
}

FramePlayer::FramePlayer(Screen *screen, const Clock &clock, int inputDescriptor)
    : m_screen(screen), m_clock(clock), m_input(inputDescriptor), m_frame(screen)
{
    findAnimations();
}

void FramePlayer::findAnimations()
{
    for (ScreenItem *item : m_screen->allItems()) {
        auto *viewer = qobject_cast<AnimationViewer *>(item->content());
        QMovie *movie = viewer ? viewer->movie() : nullptr;
        if (!movie || !movie->isValid() || movie->state() == QMovie::NotRunning)
            continue;
        // The player's clock moves the movie, not the movie's own timer. Read again with
        // every frame kept, the movie can go to any frame the clock asks for.
        movie->stop();
        movie->setCacheMode(QMovie::CacheAll);
        movie->setFileName(movie->fileName());
        movie->setScaledSize(viewer->size());
        movie->jumpToFrame(0);
        const QString path = item->getValue(PictureKeys::path).toString();
        AnimationTimeline timeline
            = AnimationTimeline::read(path, PictureReader::acceptableFormat(path));
        if (timeline.frameCount() > 1)
            m_animations.push_back({ item, movie, std::move(timeline) });
    }
}

qint64 FramePlayer::lastTick() const
{
    qint64 last = -1;
    if (m_clock.frames >= 0)
        last = m_clock.frames - 1;
    if (m_clock.seconds >= 0) {
        const qint64 bySeconds = qCeil(m_clock.seconds * m_clock.fps - 1e-9) - 1;
        last = last < 0 ? bySeconds : qMin(last, bySeconds);
    }
    return last;
}

bool FramePlayer::play(const LineHandler &takeLine, const FrameHandler &handOut)
{
    const qint64 last = lastTick();
    // Without frames or seconds the play ends with the input.
    const bool untilInputEnds = m_clock.frames < 0 && m_clock.seconds < 0;
    const qint64 start = now();
    int lineNumber = 0;
    m_lateness.clear();
    m_skippedTicks = 0;
    for (qint64 tick = 0; last < 0 || tick <= last; ++tick) {
        const qint64 due = start + tick * 1000000000 / m_clock.fps;
        m_input.readUntil(timespecOf(due));
        QList<ScreenItem *> changed;
        for (const QByteArray &line : m_input.takeLines())
            takeLine(line, ++lineNumber, &changed);
        for (const Animation &animation : m_animations) {
            const int frame = animation.timeline.frameAt(tick, m_clock.fps);
            if (frame != animation.movie->currentFrameNumber()) {
                animation.movie->jumpToFrame(frame);
                changed.append(animation.item);
            }
        }
        if (tick == 0)
            m_frame.paintAll();
        else
            m_frame.repaint(changed);
        if (!handOut(m_frame.picture()))
            return false;
        const qint64 sent = now();
        m_lateness.push_back(sent - due);
        if (untilInputEnds && m_input.atEnd())
            break;
        // A player that has fallen far behind its clock (frames that take longer than a tick
        // for a long time) goes on at the tick that is due, rather than lagging ever more.
        if (sent - due > maximumLagNs) {
            const qint64 current = (sent - start) * m_clock.fps / 1000000000;
            m_skippedTicks += current - tick - 1;
            tick = current - 1;
        }
    }
    return true;
}
