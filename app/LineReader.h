#pragma once

#include <QByteArray>
#include <QList>

#include <ctime>

// The lines of an input (a pipe, a file, a terminal) as they arrive, read without ever
// blocking the reader: it waits for input only until a given moment.
class LineReader final
{
public:
    explicit LineReader(int descriptor);
    // The input goes back to blocking reads, as the next reader of a shared terminal expects.
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Reads what arrives until `deadline` (CLOCK_MONOTONIC) has come; returns at the
    // deadline, or at once when it has passed.
    void readUntil(const timespec &deadline);
    // The complete lines read so far, oldest first, without their line ends.
    QList<QByteArray> takeLines();
    // The input has ended (its last line, even without a line end, is among the lines).
    bool atEnd() const { return m_atEnd; }

private:
    void readAvailable();

    int m_descriptor;
    int m_flags = -1; // the input's own status flags
    bool m_atEnd = false;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
};
