/*
 * Converts a frame into one shared byte buffer, then hands it to the senders in the order they
 * were added, with failures counted and timed per sender.
 */
#include "app/BoardOutput.h"

#include <QCoreApplication>

BoardOutput::BoardOutput(const BoardPixels &pixels, Reporter report)
    : m_pixels(pixels), m_report(std::move(report))
{
}

void BoardOutput::add(const QString &name, std::unique_ptr<BoardSender> sender)
{
    m_senders.push_back({ name, std::move(sender), QElapsedTimer(), 0 });
}

void BoardOutput::finish()
{
    for (Output &output : m_senders)
        output.sender->finish();
}

void BoardOutput::send(const QImage &frame)
{
    if (m_senders.empty())
        return;
    m_pixels.wire(frame, &m_wired);
    for (Output &output : m_senders) {
        QString error;
        if (output.sender->send(m_wired, &error))
            continue;
        ++output.failures;
        // The first failure is reported at once, later ones within a second are only counted: at
        // 50 failing frames a second, the next report says about 50 frames.
        if (output.sinceReport.isValid() && output.sinceReport.elapsed() < 1000)
            continue;
        const QString message = output.failures == 1
            ? QCoreApplication::translate("BoardOutput", "cannot send to %1: %2")
                  .arg(output.name, error)
            : QCoreApplication::translate("BoardOutput", "cannot send to %1: %2 (%3 frames)")
                  .arg(output.name, error)
                  .arg(output.failures);
        m_report(message);
        // Successful sends don't reset the count, so reported failures need not be consecutive.
        output.failures = 0;
        output.sinceReport.start();
    }
}
