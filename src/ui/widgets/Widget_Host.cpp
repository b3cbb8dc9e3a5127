#include "ui/widgets/Widget_Host.h"

#include "app/Process.h"
#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Style.h"

namespace {
// Holds no state: one serves every owner without a host of its own.
Widget_Host nothing_host;
}  // namespace

Widget_Device& Widget_Host::device() {
  // Holds no state: one serves every host without a device.
  static Widget_Device no_device;
  return no_device;
}

const Widget_Style& Widget_Host::style() {
  static const Widget_Style defaults;
  return defaults;
}

Widget_Host* installed_widget_host() {
  const Process* process = Process::current();
  Widget_Host* host = process ? process->links().widget_host : nullptr;
  return host ? host : &nothing_host;
}

void set_widget_host(Widget_Host* host) {
  if (Process* process = Process::current()) process->links().widget_host = host;
}
