#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QUdpSocket>

// One network output of the player: sends each frame's wired pixels (3 bytes a pixel, see
// BoardPixels) to a controller by UDP, without ever waiting for the network.
class BoardSender
{
public:
    BoardSender(const QHostAddress &host, quint16 port);
    virtual ~BoardSender() = default;

    // Sends the whole frame; false, with the reason, when a packet did not go out (the rest
    // of the frame is still sent).
    virtual bool send(const QByteArray &pixels, QString *error) = 0;
    // Tells the controller that no more frames come, where the protocol can say so.
    virtual void finish() { }

protected:
    bool sendDatagram(const QByteArray &datagram, QString *error);

private:
    QUdpSocket m_socket;
    QHostAddress m_host;
    quint16 m_port;
};
