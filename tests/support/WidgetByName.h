#pragma once
// A widget of a form by its object name, as the tests reach the forms' widgets; a name that is
// missing ends the test program with the name, rather than a null pointer further on.
#include <QObject>
#include <QtGlobal>

template <class T>
T* widgetByName(const QObject* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no %s in %s", name, qPrintable(parent->objectName()));
    return w;
}
