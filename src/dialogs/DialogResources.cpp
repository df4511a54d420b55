#include "DialogResources.h"

#include <QtGlobal>

// Outside any namespace, as Qt's macro asks.
void initDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
}
