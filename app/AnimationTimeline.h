#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// When each frame of an animated picture is due on a player's clock: the frames follow one
// another by their own delays and the whole runs as often as the file says, then stays on
// its last frame. The same clock gives the same frames, run after run.
class AnimationTimeline final
{
public:
    // A frame without a usable delay (under 10 ms) shows for this long, as web browsers do.
    static constexpr int defaultDelayMs = 100;

    // `loops`: how often the animation runs after the first time; -1 for ever.
    AnimationTimeline(std::vector<int> delaysMs, int loops);
    // The frames' delays and the loop count of a picture file, read by the format's decoder;
    // no frames when it cannot be read.
    static AnimationTimeline read(const QString &path, const QByteArray &format);

    int frameCount() const { return int(m_delays.size()); }
    // The frame due at tick `tick` of a clock ticking `fps` times a second: the last one
    // whose time has come at tick / fps seconds.
    int frameAt(qint64 tick, int fps) const;

private:
    std::vector<int> m_delays;
    int m_loops;
    qint64 m_lengthMs = 0;
};
