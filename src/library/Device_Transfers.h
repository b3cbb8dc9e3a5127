#pragma once

// The backup and the restore of the whole device are objects of their own
// beside the device object, process-wide, with time-outs on the scheduler
// and the progress window on screen.
namespace Device_Transfers {

// The process ends: a backup or restore still running (or waiting to show
// its report) is ended without a report and both objects are destroyed
// now, while the scheduler, the transport and the user interface they use
// still exist; nothing of them is left for the end of the process. Call
// after the device object is gone: its destruction puts the device back.
void end();

}  // namespace Device_Transfers
