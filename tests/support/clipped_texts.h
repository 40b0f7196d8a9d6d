// The labels, buttons and group titles of a window that are smaller than their text needs,
// each as "name WxH < WxH"; empty when every text shows whole.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline QStringList ClippedTexts(QWidget& window) {
    QStringList clipped;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QGroupBox*>(w))
            continue;
        const QSize least = w->minimumSizeHint();
        if (w->width() < least.width() || w->height() < least.height())
            clipped << QString("%1 %2x%3 < %4x%5")
                           .arg(w->objectName())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(least.width())
                           .arg(least.height());
    }
    return clipped;
}
