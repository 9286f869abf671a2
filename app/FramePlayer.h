#pragma once

#include "app/AnimationTimeline.h"
#include "app/CanvasFrame.h"
#include "app/LineReader.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <vector>

class QImage;
class QMovie;
class Screen;
class ScreenItem;

// Plays a canvas at a constant frame rate on a steady clock: a frame every 1/fps seconds,
// whether or not anything changed, with the lines of values that arrived since the last
// tick applied in order and the animations at the frame due at the tick's time.
class FramePlayer final
{
public:
    struct Clock
    {
        int fps = 0;
        qint64 frames = -1; // how many to play; -1: until the input ends (or `seconds`)
        double seconds = -1; // how long to play; -1: until the input ends (or `frames`)
    };
    // Applies one line of values (numbered from 1) and adds the items it changed.
    using LineHandler
        = std::function<void(const QByteArray &line, int number, QList<ScreenItem *> *changed)>;
    // Hands out a frame; false ends the play.
    using FrameHandler = std::function<bool(const QImage &frame)>;

    FramePlayer(Screen *screen, const Clock &clock, int inputDescriptor);

    // Plays until the input ends, or for the clock's frames or seconds; false when the frame
    // handler ended it.
    bool play(const LineHandler &takeLine, const FrameHandler &handOut);
    // A player this far behind its clock leaves out the ticks it missed.
    static constexpr qint64 maximumLagNs = 1000000000;

    // How long after its tick each frame was handed out, in nanoseconds.
    const std::vector<qint64> &lateness() const { return m_lateness; }
    // The ticks left out to keep to the clock.
    qint64 skippedTicks() const { return m_skippedTicks; }

private:
    struct Animation
    {
        ScreenItem *item;
        QMovie *movie;
        AnimationTimeline timeline;
    };

    void findAnimations();
    qint64 lastTick() const;

    Screen *m_screen;
    Clock m_clock;
    LineReader m_input;
    CanvasFrame m_frame;
    std::vector<Animation> m_animations;
    std::vector<qint64> m_lateness;
    qint64 m_skippedTicks = 0;
};
