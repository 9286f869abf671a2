// A Qt plugin that bench_startup loads into the programs it starts (QT_QPA_GENERIC_PLUGINS=
// firstpaint, with the folder above generic/ in QT_PLUGIN_PATH), so that the installed program
// runs unchanged: once the first widget of the class FIRST_PAINT_CLASS names has painted, it
// prints "first-paint-ns" and the monotonic clock on standard output and ends the process at
// once (its peak memory is then the peak until the first paint).

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
class FirstPaintWatch final : public QObject
{
public:
    explicit FirstPaintWatch(QByteArray className) : m_className(std::move(className))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == this && event->type() == QEvent::User) {
            report();
        } else if (event->type() == QEvent::Paint && !m_seen && watched->inherits(m_className)) {
            m_seen = true;
            // Posted: the paint that starts now and the window's flush complete first. Ahead
            // of every other posted event: what the program posts while it paints comes after
            // the frame, not before it.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

private:
    void report()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint-ns %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    }

    QByteArray m_className;
    bool m_seen = false;
};
}

class FirstPaintPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintPlugin.json")
public:
    QObject *create(const QString &, const QString &) override
    {
        return new FirstPaintWatch(qgetenv("FIRST_PAINT_CLASS"));
    }
};

#include "FirstPaintPlugin.moc"
