// Answers the next file dialog a test opens: once a QFileDialog is the active modal window,
// notes the folder it shows in `*shown` and takes `chosen` (typed into its file name), or
// cancels it when `chosen` is empty. Call before the call that opens the dialog.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

inline void AnswerFileDialog(const QString& chosen, QString* shown) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, shown, chosen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->deleteLater();
        timer->stop();
        *shown = dialog->directory().absolutePath();
        if (chosen.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start(50);
}
