#include "ui/widgets/Widget_Host.h"

#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Style.h"

namespace {
Widget_Host nothing_host;
}

Widget_Device& Widget_Host::device() {
  // Holds no state: one serves every host without a device.
  static Widget_Device no_device;
  return no_device;
}

const Widget_Style& Widget_Host::style() {
  static const Widget_Style defaults;
  return defaults;
}

Widget_Host* widget_host = &nothing_host;
