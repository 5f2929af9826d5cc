/*
 * Caps the thread count of the pool that the whole process shares.
 */
#include "app/PaintThreads.h"

#include <QThreadPool>

void limitPaintThreads() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
