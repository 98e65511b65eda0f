/*
 * Wakes Qt's event dispatcher so held-back input is handled promptly.
 */
#include "framework/ui/HeldInput.h"

#include <QAbstractEventDispatcher>

namespace fw {

void DeliverHeldInputAfterRun() {
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        loop->wakeUp();
}

} // namespace fw
