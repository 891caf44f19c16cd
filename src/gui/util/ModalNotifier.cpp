#include "gui/util/ModalNotifier.h"

ModalNotifier &ModalNotifier::instance()
{
    static ModalNotifier notifier;
    return notifier;
}
