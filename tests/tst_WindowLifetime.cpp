#include "TestSupport.h"

#include "app/MainWindow.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"

#include <QMessageBox>
#include <QProxyStyle>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The application's style, under the style sheet: notes every widget that is handed to it
// after the widget announced its destruction. Qt's style-sheet cache keeps a widget that asks
// the style while it dies, and the next style sheet set in the process reaches freed memory;
// such a widget shows here first.
class RecordingStyle final : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) { }

    // Widgets named (by class) when they reached the style after destroyed().
    QStringList lateWidgets;

    void polish(QWidget *widget) override
    {
        check(widget);
        // Once per widget: a new widget at the same address is created again first.
        if (!m_watched.contains(widget)) {
            m_watched.insert(widget);
            QObject::connect(widget, &QObject::destroyed, [this, widget] {
                m_watched.remove(widget);
                m_dead.insert(widget);
            });
        }
        QProxyStyle::polish(widget);
    }
    void unpolish(QWidget *widget) override
    {
        check(widget);
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        check(widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        check(widget);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        check(widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        check(widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget) const override
    {
        check(widget);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override
    {
        check(widget);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    QRect subElementRect(
        SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        check(widget);
        return QProxyStyle::subElementRect(element, option, widget);
    }
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
        SubControl subControl, const QWidget *widget) const override
    {
        check(widget);
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }

    // A widget created at an address that a destroyed one had is a new widget.
    void created(QObject *object) { m_dead.remove(object); }

private:
    void check(const QWidget *widget) const
    {
        // Only the address is compared: the widget is freed memory.
        if (widget && m_dead.contains(static_cast<const QObject *>(widget)))
            const_cast<RecordingStyle *>(this)->lateWidgets.append(
                QStringLiteral("a destroyed widget"));
    }

    QSet<const QObject *> m_watched;
    QSet<const QObject *> m_dead;
};

// Tells the style of every widget the moment it is created.
class CreationWatch final : public QObject
{
public:
    explicit CreationWatch(RecordingStyle *style) : m_style(style) { }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Create)
            m_style->created(watched);
        return false;
    }

private:
    RecordingStyle *m_style;
};
}

class tst_WindowLifetime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowGoesWithoutReachingTheStyle_data();
    void windowGoesWithoutReachingTheStyle();

private:
    RecordingStyle *m_style = nullptr;
    QScopedPointer<CreationWatch> m_watch;
};

void tst_WindowLifetime::initTestCase()
{
    m_style = new RecordingStyle;
    QApplication::setStyle(m_style);
    m_watch.reset(new CreationWatch(m_style));
    qApp->installEventFilter(m_watch.data());
}

void tst_WindowLifetime::windowGoesWithoutReachingTheStyle_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::newRow("edit and save, then close") << "edit save";
    QTest::newRow("open, edit, save, close") << "open edit save";
    QTest::newRow("zoom with items, save, close") << "edit zoom save";
    QTest::newRow("undo of a delete, then close") << "edit save delete undo";
    QTest::newRow("undo of a delete, close unsaved") << "edit delete undo";
    QTest::newRow("save, edit, close unsaved") << "open save edit";
}

// A window that goes, after any of these, hands the style no widget that announced its
// destruction; a window built afterwards (its constructor sets the style sheet again) lives.
void tst_WindowLifetime::windowGoesWithoutReachingTheStyle()
{
    QFETCH(QString, sequence);
    QTemporaryDir dir;
    const QString path = dir.filePath("life.lay");
    TestFiles::writeFile(path,
        R"({"items": [{"Type": "Shape", "ScreenItemName": "Box", "X": 5, "Y": 5, "W": 40,
            "H": 20}], "parameters": {"Width": 200, "Height": 100}})");
    m_style->lateWidgets.clear();
    {
        auto *shown = new ShownMainWindow;
        MainWindow &window = shown->window;
        Screen *screen = shown->screen;
        for (const QString &step : sequence.split(' ')) {
            if (step == "open") {
                window.openFile(path);
            } else if (step == "edit") {
                screen->newItem("Shape");
                screen->newItem("Text");
            } else if (step == "zoom") {
                window.container()->setZoom(8.0);
            } else if (step == "save") {
                window.saveFile(dir.filePath("saved.lay"));
                QVERIFY(!window.isWindowModified());
            } else if (step == "delete") {
                screen->selectOnly(screen->allItems().first());
                screen->deleteSelectedItems();
            } else if (step == "undo") {
                screen->undo();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            DialogScript dontSave({ DialogScript::press(QMessageBox::No) }, &window);
            QVERIFY(window.close());
        }
        delete shown;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_style->lateWidgets, QStringList());

    ShownMainWindow next;
    next.screen->newItem("Shape");
    QCOMPARE(next.screen->allItems().size(), 1);
    QCOMPARE(m_style->lateWidgets, QStringList());
}

QTEST_MAIN(tst_WindowLifetime)
#include "tst_WindowLifetime.moc"
