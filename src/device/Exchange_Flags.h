#pragma once

// The exchange flags live on the transport's floor, where the input poll
// reads them; the device code keeps including them by this name.
#include "midi/Exchange_Flags.h"
