#include "library/Device_Transfers.h"

#include "library/Device_Backup.h"
#include "library/Device_Restore.h"

namespace Device_Transfers {

void end() {
  Device_Restore::abandon();
  Device_Backup::release();
}

}  // namespace Device_Transfers
