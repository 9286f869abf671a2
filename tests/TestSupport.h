#pragma once

// What the tests share: file helpers, a shown and active window and what it shows, message
// capture, a file size limit, and the helper that answers modal dialogs.

#include "app/MainWindow.h"
#include "screen/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace TestFiles {

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Whether all bytes were written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of the folder, hidden ones included, sorted by name.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}

// Shows the window at the size the program opens with and waits until it is exposed and
// active: window shortcuts fire only then. Whether it got there.
inline bool showAndActivate(QWidget &window)
{
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Shows the widget at a fixed size and waits until it is exposed; whether it got there.
inline bool showFixed(QWidget &widget, QSize size)
{
    widget.setFixedSize(size);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// A canvas of the size a new layout has (800 x 400), shown and exposed, with no Ctrl key left
// held by an earlier test's Ctrl click; null when it was never exposed. The caller owns it.
inline Screen *newShownCanvas()
{
    QWidget modifierReset;
    QTest::keyRelease(&modifierReset, Qt::Key_Control);
    auto *screen = new Screen;
    if (!showFixed(*screen, QSize(800, 400))) {
        delete screen;
        return nullptr;
    }
    return screen;
}

// What the window shows of the widget: its backing store as last painted, which a fresh
// rendering would not tell.
inline QImage shownPixels(QWidget *widget)
{
    QWidget *window = widget->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    return shown.copy(QRect(widget->mapTo(window, QPoint()), widget->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel in which the two pictures differ.
inline QRect differingPixels(const QImage &a, const QImage &b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The widget rendered afresh, to compare with what the window shows.
inline QImage renderedPixels(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The main window shown and active, as the program opens it.
struct ShownMainWindow
{
    MainWindow window;
    Screen *screen = window.screen();

    ShownMainWindow()
    {
        if (!showAndActivate(window))
            qFatal("the main window was not shown and active");
    }

    // A key as the user types it, to whatever holds the focus. A closed dialog does not hand
    // the activation back on this platform, so the window is activated again first, as the
    // user would click it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        if (!window.isActiveWindow()) {
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qFatal("the main window did not become active");
        }
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(key), modifiers);
    }
};

// Collects the log while it lives; with passOn the messages are also handed to the
// handler that was installed before, so they still show in the test output.
class MessageCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString text;
    };

    explicit MessageCapture(bool passOn = false) : m_passOn(passOn), m_outer(s_current)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }

    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const QList<Message> &messages() const { return m_messages; }
    // The texts of every message, in order.
    QStringList texts() const
    {
        QStringList result;
        for (const Message &message : m_messages)
            result.append(message.text);
        return result;
    }
    // The texts of the messages of one type, in order.
    QStringList texts(QtMsgType type) const
    {
        QStringList result;
        for (const Message &message : m_messages) {
            if (message.type == type)
                result.append(message.text);
        }
        return result;
    }
    void clear() { m_messages.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        MessageCapture *capture = s_current;
        capture->m_messages.append({ type, text });
        if (capture->m_passOn && capture->m_previous)
            capture->m_previous(type, context, text);
    }

    static inline MessageCapture *s_current = nullptr;
    bool m_passOn = false;
    MessageCapture *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<Message> m_messages;
};

// Files this process writes stop growing at the limit while it lives, as on a full disk: the
// write that reaches the limit is short and the next one fails (instead of the signal that
// would end the process).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    void (*m_previousHandler)(int) = nullptr;
};

// Answers the modal dialogs that the code under test opens, one answer after the other, and
// notes what each dialog showed. A dialog beyond the answers is rejected and noted too, so a
// test never hangs on an unexpected dialog. Every answer runs inside the dialog's own event
// loop, so a dialog that opens another one (a file dialog asking before it overwrites) can
// be answered as well. Stops when it goes out of scope.
class DialogScript
{
public:
    using Answer = std::function<void(QWidget *)>;

    struct Seen
    {
        QString title;
        QString text; // message boxes only
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        // As the box's label shows it, and how the label reads it.
        QString informativeText;
        Qt::TextFormat informativeFormat = Qt::AutoText;
        QStringList buttons; // message boxes only, texts without '&'
        QString defaultButton;
        QStringList nameFilters; // file dialogs only
        bool parentIsWindow = false;
    };

    explicit DialogScript(QList<Answer> answers, QWidget *window = nullptr)
        : m_answers(std::move(answers)), m_window(window)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ~DialogScript() { m_timer.stop(); }

    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    const QList<Seen> &seen() const { return m_seen; }
    QStringList titles() const
    {
        QStringList result;
        for (const Seen &dialog : m_seen)
            result.append(dialog.title);
        return result;
    }

    // Types the path into the file dialog and presses Return.
    static Answer fileName(const QString &path)
    {
        return [path](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!edit) {
                dialog->close();
                return;
            }
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }
    static Answer reject()
    {
        return [](QWidget *dialog) {
            if (auto *asDialog = qobject_cast<QDialog *>(dialog))
                asDialog->reject();
            else
                dialog->close();
        };
    }
    // Presses the message box's button; a dialog without it is closed, which the test sees.
    static Answer press(QMessageBox::StandardButton which)
    {
        return [which](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QAbstractButton *button = box ? box->button(which) : nullptr;
            if (button)
                button->click();
            else
                dialog->close();
        };
    }
    static Answer key(Qt::Key key)
    {
        return [key](QWidget *dialog) { QTest::keyClick(dialog, key); };
    }

private:
    // A dialog counts once while it stays open. When a box it opened closes, it is the
    // active modal widget again until it has handled that box's answer, and a slow machine
    // ticks in between.
    void tick()
    {
        const auto closed = [](const QPointer<QWidget> &open) {
            return !open || !open->isVisible();
        };
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(), closed), m_open.end());
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || m_open.contains(dialog))
            return;
        m_open.append(dialog);
        m_seen.append(describe(dialog));
        const Answer answer = m_next < m_answers.size() ? m_answers.at(m_next++) : reject();
        QTimer::singleShot(0, dialog, [answer, dialog] { answer(dialog); });
    }

    Seen describe(QWidget *dialog) const
    {
        Seen seen;
        seen.title = dialog->windowTitle();
        seen.parentIsWindow = m_window && dialog->parentWidget() == m_window;
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.text = box->text();
            seen.icon = box->icon();
            seen.format = box->textFormat();
            if (auto *informative = box->findChild<QLabel *>("qt_msgbox_informativelabel")) {
                seen.informativeText = informative->text();
                seen.informativeFormat = informative->textFormat();
            }
            for (QAbstractButton *button : box->buttons())
                seen.buttons.append(button->text().remove('&'));
            if (box->defaultButton())
                seen.defaultButton = box->defaultButton()->text().remove('&');
        } else if (auto *fileDialog = qobject_cast<QFileDialog *>(dialog)) {
            seen.nameFilters = fileDialog->nameFilters();
        }
        return seen;
    }

    QList<Answer> m_answers;
    QList<Seen> m_seen;
    int m_next = 0;
    QWidget *m_window = nullptr;
    QList<QPointer<QWidget>> m_open;
    QTimer m_timer;
};
