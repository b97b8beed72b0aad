// Built only by ModelWidgetWallTest, which passes when the widget include below is not found: the model's own
// headers are, so the failure is the wall and not a missing path.
#include "calendar/model/MonthStore.h"

#include <QWidget>
