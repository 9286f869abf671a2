#pragma once

#include <QByteArray>
#include <QList>

#include <ctime>

// The lines of an input (a pipe, a file, a terminal) as they arrive, read without ever
// blocking the reader: it reads only what the input has ready, and waits for input only
// until a given moment. The input itself stays as it is (blocking), for whoever shares it.
class LineReader final
{
public:
    explicit LineReader(int descriptor) : m_descriptor(descriptor) { }

    // Reads what has arrived and what arrives until `deadline` (CLOCK_MONOTONIC) has come;
    // returns at the deadline, or at once when it has passed.
    void readUntil(const timespec &deadline);
    // The complete lines read so far, oldest first, without their line ends.
    QList<QByteArray> takeLines();
    // The input has ended (its last line, even without a line end, is among the lines).
    bool atEnd() const { return m_atEnd; }

private:
    // Waits up to `timeout` (null: not at all) for input and reads one ready part of it;
    // false when nothing was ready.
    bool readReady(const timespec *timeout);

    int m_descriptor;
    bool m_atEnd = false;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
};
