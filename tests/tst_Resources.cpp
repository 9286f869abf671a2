/*
 * Checks that the resource bundle is linked in, with its empty layout and some font.
 */
#include <QtTest>
class tst_Resources : public QObject
{
    Q_OBJECT
private slots:
    void bundleIsLinked()
    {
        QVERIFY(QFile::exists(":/assets/resources/empty.lay"));
        QVERIFY(!QDir(":/assets/fonts").entryList(QDir::Files).isEmpty());
    }
};
QTEST_MAIN(tst_Resources)
#include "tst_Resources.moc"
