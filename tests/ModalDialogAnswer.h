#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal dialog that the code under test opens: a short repeating timer
// looks for the active modal widget and hands it to the answer. Stops when it goes out of
// scope, so it can never answer a later test's dialog.
class ModalDialogAnswer
{
public:
    explicit ModalDialogAnswer(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            m_timer.stop();
            m_answered = true;
            m_answer(dialog);
        });
        m_timer.start();
    }
    ~ModalDialogAnswer() { m_timer.stop(); }

    ModalDialogAnswer(const ModalDialogAnswer &) = delete;
    ModalDialogAnswer &operator=(const ModalDialogAnswer &) = delete;

    bool answered() const { return m_answered; }

    // Answers a file dialog with a path, or cancels it for an empty path; keeps its title.
    static std::function<void(QWidget *)> chooseFile(const QString &path, QString *title)
    {
        return [path, title](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            *title = dialog->windowTitle();
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (path.isEmpty() || !name) {
                dialog->reject();
                return;
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        };
    }

private:
    std::function<void(QWidget *)> m_answer;
    QTimer m_timer;
    bool m_answered = false;
};
