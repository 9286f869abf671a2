#pragma once

#include "app/BoardPixels.h"
#include "app/BoardSender.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QImage;

// The network outputs of a play: each frame wired for the board once and sent to every
// controller. A failed send is reported at most once a second for each controller, and
// sending goes on.
class BoardOutput final
{
public:
    using Reporter = std::function<void(const QString &message)>;

    BoardOutput(const BoardPixels &pixels, Reporter report);

    // `name` says in reports where the sender sends to.
    void add(const QString &name, std::unique_ptr<BoardSender> sender);
    bool isEmpty() const { return m_senders.empty(); }
    void send(const QImage &frame);
    // Tells every controller that the frames end.
    void finish();

private:
    struct Output
    {
        QString name;
        std::unique_ptr<BoardSender> sender;
        QElapsedTimer sinceReport; // invalid until the first report
        int failures = 0; // since the last report
    };

    BoardPixels m_pixels;
    Reporter m_report;
    std::vector<Output> m_senders;
    QByteArray m_wired;
};
