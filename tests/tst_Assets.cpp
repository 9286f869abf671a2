/*
 * Checks the pictures, the empty layout and the style sheet that are built into the program as Qt
 * resources. The two _data slots fill tables, and Qt Test runs the slot of the matching name once
 * for each row, so a broken picture is reported under its own name. The style sheet tests install
 * the sheet on the whole application and take it off again before they judge the result, since a
 * failed check leaves the test at once.
 */
#include "TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// A file that can't be opened gives an empty string and no error, so a caller that needs the text
// has to check for that.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Each entry is the part of the path that a toggle's three looks share; a slash leads into a
// subfolder. An entry added here gets three rows in picture() and one in toggleLooksDiffer().
const char *const kToggleNames[]
    = { "Auto", "Bold", "Italic", "Underline", "Smooth", "align/h/HAlignL", "align/h/HAlignC",
          "align/h/HAlignR", "align/v/VAlignT", "align/v/VAlignC", "align/v/VAlignB" };

QString togglePath(const QString &name, const char *look)
{
    return ":/assets/style/textSettingsStyle/" + name + look;
}

} // namespace

// The compiled-in bundle: pictures at their pixel sizes, the empty layout, the style sheet.
class tst_Assets : public QObject
{
    Q_OBJECT
private slots:
    void picture_data();
    void picture();
    void toggleLooksDiffer_data();
    void toggleLooksDiffer();
    void emptyLayoutOpens();
    void styleSheetParsesAndFindsItsImages();
    void styleSheetGivesTheDarkTheme();
};

void tst_Assets::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const QString interface = ":/assets/interface/";
    const QString tools = interface + "layerToolBarSettings/";
    QTest::newRow("spin up") << ":/assets/style/up.png" << QSize(9, 6);
    QTest::newRow("spin down") << ":/assets/style/down.png" << QSize(9, 6);
    QTest::newRow("combo arrow") << ":/assets/style/combo_box.png" << QSize(11, 7);
    QTest::newRow("section open") << interface + "widget_down.png" << QSize(11, 11);
    QTest::newRow("section folded") << interface + "widget_right.png" << QSize(11, 11);

    for (const char *icon : { "text", "shapes", "image", "gif" })
        QTest::newRow(icon) << interface + icon + ".png" << QSize(64, 64);

    // Each string is both the row's name and the file's base name, so its spelling must match the
    // resource exactly.
    for (const char *icon : { "delete", "___", "moveUp", "moveDown", "moveToTop", "movToBottom",
             "fullScreen", "horisontalFull", "verticallFull", "alignTop", "alignVerticalCenter",
             "alignBottom", "alignLeft", "alignHorisontalCenter", "alignRight" }) {
        QTest::newRow(icon) << tools + icon + ".png" << QSize(19, 19);
    }

    for (const char *name : kToggleNames) {
        for (const char *look : { "_checked.png", "_unchecked.png", "_unchecked_hover.png" }) {
            const QString path = togglePath(name, look);
            // The folder that togglePath() puts in front is 33 characters long, so the row is
            // named by the rest, such as Auto_checked.png. Another folder needs another number
            // here.
            QTest::newRow(qPrintable(path.mid(33))) << path << QSize(30, 30);
        }
    }
}

void tst_Assets::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QImageReader reader(path);
    // The reader looks at the contents as well as the suffix, so a picture of another format
    // renamed to .png fails here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    // Something must be drawn: a fully transparent picture shows as a blank button.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    QVERIFY2(opaque >= 3, qPrintable(QString("only %1 visible pixels").arg(opaque)));
}

void tst_Assets::toggleLooksDiffer_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : kToggleNames)
        QTest::newRow(name) << QString(name);
}

void tst_Assets::toggleLooksDiffer()
{
    QFETCH(QString, name);
    const QImage checked(togglePath(name, "_checked.png"));
    const QImage unchecked(togglePath(name, "_unchecked.png"));
    const QImage hover(togglePath(name, "_unchecked_hover.png"));
    // A null image differs from a loaded one, so without this check a missing file could pass the
    // inequalities below.
    QVERIFY(!checked.isNull() && !unchecked.isNull() && !hover.isNull());
    QVERIFY(checked != unchecked);
    QVERIFY(hover != unchecked);
    QVERIFY(hover != checked);

    // The face's middle left edge shows the state: hover is lighter than unchecked.
    const QPoint face(4, 15);
    QVERIFY(qGray(hover.pixel(face)) > qGray(unchecked.pixel(face)));
}

void tst_Assets::emptyLayoutOpens()
{
    QFile file(":/assets/resources/empty.lay");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.object().contains("items"));
    QVERIFY(document.object().contains("parameters"));
}

void tst_Assets::styleSheetParsesAndFindsItsImages()
{
    const QString sheet = readResource(":/assets/style/style.qss");
    QVERIFY(!sheet.isEmpty());

    QStringList styleWarnings;
    {
        MessageCapture capture(true);
        qApp->setStyleSheet(sheet);
        {
            // The sheet is parsed when the first widget is polished.
            QPushButton button("x");
            button.ensurePolished();
        }
        qApp->setStyleSheet(QString());
        for (const MessageCapture::Message &message : capture.messages()) {
            if (message.type != QtDebugMsg
                && message.text.contains("stylesheet", Qt::CaseInsensitive))
                styleWarnings << message.text;
        }
    }
    QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join('\n')));

    // The path may be quoted or not; without quotes the capture keeps blanks before the closing
    // bracket, which trimmed() takes off. The raw string has its own delimiter because the pattern
    // contains a bracket followed by a quote.
    const QRegularExpression url(R"re(url\(\s*"?([^")]+)"?\s*\))re");
    int images = 0;
    for (auto match = url.globalMatch(sheet); match.hasNext(); ++images) {
        const QString path = match.next().captured(1).trimmed();
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // With no match at all, the loop above would check nothing and pass.
    QVERIFY(images >= 4);
}

void tst_Assets::styleSheetGivesTheDarkTheme()
{
    qApp->setStyleSheet(readResource(":/assets/style/style.qss"));

    QWidget panel;
    panel.resize(40, 40);
    QWidget scrollLike;
    // Set before the widget is first polished, because rules that select on a property are matched
    // then.
    scrollLike.setProperty("isScrollArea", true);
    scrollLike.resize(40, 40);
    QPushButton button;
    button.resize(60, 30);

    const QImage panelPixels = panel.grab().toImage();
    const QImage scrollPixels = scrollLike.grab().toImage();
    const QImage buttonPixels = button.grab().toImage();
    qApp->setStyleSheet(QString());

    QCOMPARE(QColor(panelPixels.pixel(20, 20)), QColor("#454545"));
    QCOMPARE(QColor(scrollPixels.pixel(20, 20)), QColor("#2a2a2a"));
    // The button has no text, so its centre shows the bare face; the middle of its top row shows
    // the border.
    QCOMPARE(QColor(buttonPixels.pixel(30, 0)), QColor("#808080"));
    QCOMPARE(QColor(buttonPixels.pixel(30, 15)), QColor("#454545"));
}

QTEST_MAIN(tst_Assets)
#include "tst_Assets.moc"
