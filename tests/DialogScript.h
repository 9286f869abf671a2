#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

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
    void tick()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || (dialog == m_current && dialog->isVisible()))
            return;
        m_current = dialog;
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
    QPointer<QWidget> m_current;
    QTimer m_timer;
};
