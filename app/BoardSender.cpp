#include "app/BoardSender.h"

BoardSender::BoardSender(const QHostAddress &host, quint16 port) : m_host(host), m_port(port)
{
}

bool BoardSender::sendDatagram(const QByteArray &datagram, QString *error)
{
    // The socket never blocks: a full send buffer is an error like any other.
    if (m_socket.writeDatagram(datagram, m_host, m_port) == datagram.size())
        return true;
    *error = m_socket.errorString();
    return false;
}
