/*
 * Creates the one detail-page signal object on first use and binds DetailBus to it during static
 * initialisation.
 */
#include "module/common/signals/DetailBus.h"

DetailSignal::DetailSignal(QObject *parent) : QObject(parent) {}

DetailSignal &detailSignal()
{
    static DetailSignal instance;
    return instance;
}

DetailSignal &DetailBus = detailSignal();

#include "moc_DetailBus.cpp"
