/*
 * Starts widget_host on a host that does nothing, so controls can call it from the beginning.
 */
#include "ui/widgets/Widget_Host.h"

namespace {
Widget_Host nothing_host;
}

Widget_Host* widget_host = &nothing_host;
